// Linux stand-in for the SDK header, written from Apple's documentation; a Mac uses the real one.
#pragma once

#include <UniformTypeIdentifiers/UTType.h>

NS_ASSUME_NONNULL_BEGIN

FOUNDATION_EXPORT UTType* const UTTypeApplicationBundle API_AVAILABLE(macos(11.0));

NS_ASSUME_NONNULL_END
