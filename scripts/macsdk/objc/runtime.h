// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <objc/objc.h>

#pragma clang assume_nonnull begin

OBJC_EXPORT BOOL class_respondsToSelector(Class _Nullable cls, SEL _Nonnull sel);
OBJC_EXPORT const char* _Nonnull class_getName(Class _Nullable cls);
OBJC_EXPORT Class _Nullable class_getSuperclass(Class _Nullable cls);
OBJC_EXPORT Class _Nullable object_getClass(id _Nullable obj);
OBJC_EXPORT Class _Nullable objc_getClass(const char* _Nonnull name);
OBJC_EXPORT SEL _Nonnull sel_registerName(const char* _Nonnull str);
OBJC_EXPORT const char* _Nonnull sel_getName(SEL _Nonnull sel);

#pragma clang assume_nonnull end
