/*
 * Runs a table of delays through dispatchDelayNanoseconds, which yields a signed 64-bit nanosecond
 * count: negative and NaN delays become 0, and delays too large for the type become its maximum.
 */
#include "mac/dispatch_delay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tuckly::mac {
namespace {

TEST(DispatchDelayTest, ConvertsSecondsToNanosecondsAndClampsWhatDispatchTimeCannotTake) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    struct Case {
        double seconds;
        std::int64_t nanoseconds;
    };
    // 1e10 seconds would be 1e19 ns, above the limit of about 9.22e18.
    const Case cases[] = {
        {0.0, 0},
        {0.25, 250'000'000},
        {3.0, 3'000'000'000},
        {1e-9, 1},
        {-0.5, 0},
        {std::nan(""), 0},
        {1e10, kMax},
        {std::numeric_limits<double>::infinity(), kMax},
        {-std::numeric_limits<double>::infinity(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dispatchDelayNanoseconds(seconds(c.seconds)), c.nanoseconds) << c.seconds;
}

}  // namespace
}  // namespace tuckly::mac
