// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <CoreFoundation/CFBase.h>

CF_ASSUME_NONNULL_BEGIN

typedef const struct CF_BRIDGED_TYPE(NSData) __CFData* CFDataRef;
typedef struct CF_BRIDGED_MUTABLE_TYPE(NSMutableData) __CFData* CFMutableDataRef;

CF_EXPORT CFTypeID CFDataGetTypeID(void);
CF_EXPORT CFIndex CFDataGetLength(CFDataRef theData);
CF_EXPORT const uint8_t* _Nullable CFDataGetBytePtr(CFDataRef theData);

typedef unsigned char UInt8;  // MacTypes.h
CF_EXPORT CFDataRef _Nullable CFDataCreate(CFAllocatorRef _Nullable allocator,
                                           const UInt8* _Nullable bytes,
                                           CFIndex length) CF_RETURNS_RETAINED;

CF_ASSUME_NONNULL_END
