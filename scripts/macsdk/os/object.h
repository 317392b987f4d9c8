// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <objc/NSObject.h>

// Under ARC the system's object types (dispatch queues, groups, semaphores, logs) are
// Objective-C objects retained and released like any other.
#define OS_OBJECT_USE_OBJC 1
#define OS_OBJECT_DECL_PROTOCOL(name, ...) @protocol OS_##name __VA_ARGS__ @end
#define OS_OBJECT_DECL_CLASS(name) \
    OS_OBJECT_DECL_PROTOCOL(name, <NSObject>) typedef NSObject<OS_##name>* name##_t
#define OS_OBJECT_DECL_SUBCLASS(name, super) \
    OS_OBJECT_DECL_PROTOCOL(name, <OS_##super>) typedef NSObject<OS_##name>* name##_t
