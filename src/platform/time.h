#pragma once

// Time as the app sees it. The clock behind it belongs to the dispatch port: real time on the
// simulator program and on macOS, mock time in tests and script mode.

#include <chrono>
#include <limits>

namespace tuckly {

struct PlatformClock {
    using rep = double;
    using period = std::ratio<1>;
    using duration = std::chrono::duration<double>;
    using time_point = std::chrono::time_point<PlatformClock>;
    static constexpr bool is_steady = true;
};

using Duration = PlatformClock::duration;
using TimePoint = PlatformClock::time_point;

inline constexpr Duration seconds(double s) {
    return Duration{s};
}
inline double toSeconds(Duration d) {
    return d.count();
}
inline double toSeconds(TimePoint t) {
    return t.time_since_epoch().count();
}

// A delay as dispatch_after takes it: one that is negative or not a number is due at once. Kept
// as given, a time that is not a number would break the order of every task pending with it.
inline Duration delayFromNow(Duration delay) {
    return delay > Duration::zero() ? delay : Duration::zero();
}

// "The distant past": earlier than any time the clock reports.
inline constexpr TimePoint kDistantPast{Duration{-std::numeric_limits<double>::max()}};

}  // namespace tuckly
