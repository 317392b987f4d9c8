#pragma once

// The longest delays the simulated Mac accepts from a script, a desktop file or the page: a run
// loop given no bound computed a deadline beyond what its clock holds and waited for ever (or
// not at all, spinning).

namespace tuckly::sim {

inline constexpr double kLongestLatencyMs = 60'000;       // an app's Accessibility answers
inline constexpr double kLongestFaultDelaySeconds = 600;  // the system's activation, a capture

}  // namespace tuckly::sim
