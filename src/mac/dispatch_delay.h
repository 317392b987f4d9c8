#pragma once

// The delay dispatch_time takes, in nanoseconds, from the core's Duration. Plain C++ so that the
// edges are tested on every platform.

#include <cstdint>
#include <limits>

#include "platform/time.h"

namespace tuckly::mac {

// Negative and NaN delays are due now (0); a delay beyond what int64 holds saturates, which
// dispatch_time turns into DISPATCH_TIME_FOREVER. Converting such a double directly would be
// undefined behaviour.
inline std::int64_t dispatchDelayNanoseconds(Duration delay) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    const double nanoseconds = delay.count() * 1e9;
    if (!(nanoseconds > 0))
        return 0;
    if (nanoseconds >= static_cast<double>(kMax))
        return kMax;
    return static_cast<std::int64_t>(nanoseconds);
}

}  // namespace tuckly::mac
