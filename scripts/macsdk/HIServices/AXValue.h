// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

extern "C" {

CF_ASSUME_NONNULL_BEGIN

typedef CF_ENUM(uint32_t, AXValueType){
    kAXValueTypeCGPoint = 1,
    kAXValueTypeCGSize = 2,
    kAXValueTypeCGRect = 3,
    kAXValueTypeCFRange = 4,
    kAXValueTypeAXError = 5,
    kAXValueTypeIllegal = 0,
};

typedef const struct CF_BRIDGED_TYPE(id) __AXValue* AXValueRef;

extern CFTypeID AXValueGetTypeID(void);
extern AXValueType AXValueGetType(AXValueRef value);
extern Boolean AXValueGetValue(AXValueRef value, AXValueType theType, void* valuePtr);

CF_ASSUME_NONNULL_END

}  // extern "C"
