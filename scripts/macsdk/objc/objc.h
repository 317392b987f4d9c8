// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <stdbool.h>
#include <stddef.h>

// id, Class and SEL are built into the Objective-C compiler.
typedef signed char BOOL;
#define YES __objc_yes
#define NO __objc_no

#ifndef nil
#define nil nullptr
#endif
#ifndef Nil
#define Nil nullptr
#endif

#ifndef NS_RETURNS_RETAINED
#define NS_RETURNS_RETAINED __attribute__((ns_returns_retained))
#endif
#ifndef NS_RETURNS_NOT_RETAINED
#define NS_RETURNS_NOT_RETAINED __attribute__((ns_returns_not_retained))
#endif
#ifndef NS_CONSUMED
#define NS_CONSUMED __attribute__((ns_consumed))
#endif
#ifndef NS_CONSUMES_SELF
#define NS_CONSUMES_SELF __attribute__((ns_consumes_self))
#endif

#define OBJC_EXPORT extern "C"
#define OBJC_ROOT_CLASS __attribute__((objc_root_class))
#define OBJC_AVAILABLE(...)
