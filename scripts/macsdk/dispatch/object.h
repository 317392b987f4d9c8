// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <os/object.h>

#define DISPATCH_EXPORT extern "C"
#define DISPATCH_DECL(name) OS_OBJECT_DECL_SUBCLASS(name, dispatch_object)
#define DISPATCH_DECL_SUBCLASS(name, base) OS_OBJECT_DECL_SUBCLASS(name, base)
#define DISPATCH_GLOBAL_OBJECT(type, object) ((__bridge type)(void*)&(object))

OS_OBJECT_DECL_CLASS(dispatch_object);

typedef void (^dispatch_block_t)(void);
