// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

typedef struct _NSZone NSZone;
