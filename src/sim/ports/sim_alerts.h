#pragma once

// NSAlert runModal: the alert is recorded in the desktop's modal interface; an answer queued
// for it is taken at once, otherwise the call runs a nested loop of the run loop (other
// main-queue work keeps running) until someone answers. When the loop runs out of input the
// alert is dismissed with its first button; when the app terminates meanwhile, runModal
// returns kAlertAbortedReturn.

#include <sys/types.h>

#include <functional>

#include "platform/alert.h"
#include "sim/model/desktop.h"

namespace tuckly::sim {

class SimAlerts final : public Alerts {
  public:
    SimAlerts(Desktop& desktop, pid_t process, std::function<bool()> isTerminated)
        : desktop_(desktop), process_(process), isTerminated_(std::move(isTerminated)) {}

    int runModal(const AlertDescription& alert) override;

  private:
    Desktop& desktop_;
    pid_t process_;
    std::function<bool()> isTerminated_;
};

}  // namespace tuckly::sim
