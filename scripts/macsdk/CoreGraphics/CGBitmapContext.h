// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <CoreGraphics/CGBase.h>
#include <CoreGraphics/CGColorSpace.h>
#include <CoreGraphics/CGContext.h>

CF_ASSUME_NONNULL_BEGIN

CG_EXTERN CGContextRef _Nullable CGBitmapContextCreate(void* _Nullable data, size_t width,
                                                       size_t height, size_t bitsPerComponent,
                                                       size_t bytesPerRow,
                                                       CGColorSpaceRef _Nullable space,
                                                       uint32_t bitmapInfo);

CF_ASSUME_NONNULL_END
