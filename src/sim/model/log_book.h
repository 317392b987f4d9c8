#pragma once

// The system log of the simulated Mac: every line any process wrote (NSLog), with its time and
// the name of the process that wrote it. Safe from any thread.

#include <mutex>
#include <string>
#include <vector>

#include "platform/time.h"

namespace tuckly::sim {

struct LogLine {
    TimePoint time;
    std::string process;  // "Tuckly" for the app; a system process name for the system's lines
    std::string message;
    friend bool operator==(const LogLine&, const LogLine&) = default;
};

class LogBook {
  public:
    void add(TimePoint time, std::string process, std::string message);
    std::vector<LogLine> lines() const;
    // The messages written by one process, in order.
    std::vector<std::string> messagesFrom(const std::string& process) const;

  private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace tuckly::sim
