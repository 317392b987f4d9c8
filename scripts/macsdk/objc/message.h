// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <objc/objc.h>

// Without OBJC_OLD_DISPATCH_PROTOTYPES the SDK declares the messenger with no prototype, so every
// call casts it to the exact function type of the method being sent.
OBJC_EXPORT void objc_msgSend(void);
