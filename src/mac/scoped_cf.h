#pragma once

// ScopedCFTypeRef<T>: owns a Core Foundation (or Core Graphics) reference returned by a Create
// or Copy call and CFReleases it once. Use it for every +1 reference the adapters receive.

#include <CoreFoundation/CoreFoundation.h>

#include "mac/scoped_type_ref.h"

namespace tuckly::mac {

struct CFReleaseTraits {
    static void release(CFTypeRef object) { CFRelease(object); }
};

template <class T>
using ScopedCFTypeRef = ScopedTypeRef<T, CFReleaseTraits>;

}  // namespace tuckly::mac
