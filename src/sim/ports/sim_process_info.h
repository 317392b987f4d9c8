#pragma once

#include "platform/process_info.h"

namespace tuckly::sim {

// The simulated process's own identity.
class SimProcessInfo final : public ProcessInfo {
  public:
    explicit SimProcessInfo(pid_t pid) : pid_(pid) {}
    pid_t processIdentifier() const override { return pid_; }

  private:
    pid_t pid_;
};

}  // namespace tuckly::sim
