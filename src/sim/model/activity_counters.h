#pragma once

// What the simulated system has done for each process, counted as it happens: the
// Accessibility requests a process answered, the window lists, shareable-content answers and
// captures it asked the window server for, and its own wake-ups (timers fired, main-queue
// blocks run, global event-monitor handlers called). This is what an idle app costs the rest of
// the Mac, so it is the figure the benchmarks and the page's side panel show.
//
// Counting is one relaxed atomic add on the process's record: a port that counts for its own
// process holds its record, and a request to another process finds that process's record under
// a shared lock, so the parallel reads of a scan never wait for each other. Safe from any
// thread. Records stay after their process ends, so totals never go down; pids are not reused.

#include <sys/types.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tuckly::sim {

enum class Activity : std::size_t {
    accessibilityRequest,     // answered (or left unanswered) by the process
    windowListRequest,        // CGWindowListCopyWindowInfo, asked by the process
    shareableContentRequest,  // SCShareableContent, asked by the process
    capture,                  // a window capture, asked by the process
    trustCheck,               // AXIsProcessTrusted, asked by the process
    screenList,               // NSScreen's screens, asked by the process
    timerFired,               // the process's wake-ups: a timer of its run loop fired,
    mainQueueTask,            // a main-queue block ran,
    monitorCallback,          // a global event monitor's handler ran
};
inline constexpr std::size_t kActivityKinds = 9;

// The name `state` gives each kind, in the enum's order.
inline constexpr std::array<std::string_view, kActivityKinds> kActivityNames{
    "accessibilityRequests",
    "windowListRequests",
    "shareableContentRequests",
    "captures",
    "trustChecks",
    "screenLists",
    "timersFired",
    "mainQueueTasks",
    "monitorCallbacks",
};

// A copy of some counts, to read and add up.
struct ActivityCounts {
    std::array<std::uint64_t, kActivityKinds> values{};

    std::uint64_t operator[](Activity what) const { return values[std::size_t(what)]; }
    // Timers, main-queue blocks and monitor handlers: every time the process's main thread
    // woke up to run something of its own.
    std::uint64_t wakeUps() const;
    ActivityCounts& operator+=(const ActivityCounts& other);
    friend ActivityCounts operator-(ActivityCounts later, const ActivityCounts& earlier);
};

// One process's counts, with who it was.
class ProcessActivity {
  public:
    ProcessActivity(pid_t processPid, std::string processName, bool tuckly)
        : pid(processPid), name(std::move(processName)), isTuckly(tuckly) {}

    void count(Activity what) {
        counts_[std::size_t(what)].fetch_add(1, std::memory_order_relaxed);
    }
    ActivityCounts counts() const;

    const pid_t pid;
    const std::string name;
    const bool isTuckly;

  private:
    std::array<std::atomic<std::uint64_t>, kActivityKinds> counts_{};
};

class ActivityCounters {
  public:
    // The process's record, made the first time it is asked for (with this name and kind);
    // the reference stays valid as long as the counters.
    ProcessActivity& of(pid_t pid, std::string_view name, bool isTuckly);

    struct Record {
        pid_t pid = 0;
        std::string name;
        bool isTuckly = false;
        ActivityCounts counts;
    };
    // Every process counted so far, by pid.
    std::vector<Record> records() const;

    // The sums over Tuckly's processes (every launch of it) and over every other process.
    struct Totals {
        ActivityCounts tuckly;
        ActivityCounts otherApps;
    };
    Totals totals() const;

  private:
    mutable std::shared_mutex mutex_;
    std::map<pid_t, std::unique_ptr<ProcessActivity>> byPid_;
};

}  // namespace tuckly::sim
