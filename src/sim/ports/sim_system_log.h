#pragma once

// NSLog of one process: lines go to the desktop's log with the time and the process name.

#include "platform/system_log.h"
#include "sim/model/desktop.h"

namespace tuckly::sim {

class SimSystemLog final : public SystemLog {
  public:
    explicit SimSystemLog(Desktop& desktop) : desktop_(desktop) {}
    void log(const std::string& message) override {
        desktop_.log().add(desktop_.now(), kTucklyProcessName, message);
    }

  private:
    Desktop& desktop_;
};

}  // namespace tuckly::sim
