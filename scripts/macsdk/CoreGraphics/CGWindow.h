// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <CoreFoundation/CoreFoundation.h>
#include <CoreGraphics/CGBase.h>

CF_ASSUME_NONNULL_BEGIN

typedef uint32_t CGWindowID;

#define kCGNullWindowID ((CGWindowID)0)

typedef CF_OPTIONS(uint32_t, CGWindowListOption){
    kCGWindowListOptionAll = 0,
    kCGWindowListOptionOnScreenOnly = (1 << 0),
    kCGWindowListOptionOnScreenAboveWindow = (1 << 1),
    kCGWindowListOptionOnScreenBelowWindow = (1 << 2),
    kCGWindowListOptionIncludingWindow = (1 << 3),
    kCGWindowListExcludeDesktopElements = (1 << 4),
};

CG_EXTERN CFArrayRef _Nullable CGWindowListCopyWindowInfo(CGWindowListOption option,
                                                          CGWindowID relativeToWindow);

CG_EXTERN bool CGPreflightScreenCaptureAccess(void);
CG_EXTERN bool CGRequestScreenCaptureAccess(void);

CF_ASSUME_NONNULL_END
