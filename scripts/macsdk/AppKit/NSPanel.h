// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <AppKit/NSWindow.h>

NS_ASSUME_NONNULL_BEGIN

@interface NSPanel : NSWindow
@end

NS_ASSUME_NONNULL_END
