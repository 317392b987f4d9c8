// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <CoreGraphics/CGBase.h>

CF_ASSUME_NONNULL_BEGIN

typedef struct CF_BRIDGED_TYPE(id) CGColorSpace* CGColorSpaceRef;

typedef CF_ENUM(int32_t, CGColorRenderingIntent){
    kCGRenderingIntentDefault,
    kCGRenderingIntentAbsoluteColorimetric,
    kCGRenderingIntentRelativeColorimetric,
    kCGRenderingIntentPerceptual,
    kCGRenderingIntentSaturation,
};

CG_EXTERN CGColorSpaceRef _Nullable CGColorSpaceCreateDeviceRGB(void);

CF_ASSUME_NONNULL_END
