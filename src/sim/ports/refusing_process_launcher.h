#pragma once

// A placeholder for the simulated Mac's process launcher until the sandboxed one exists: it
// starts nothing and says so in the log.

#include "platform/process_launcher.h"
#include "sim/model/desktop.h"

namespace tuckly::sim {

class RefusingProcessLauncher final : public ProcessLauncher {
  public:
    explicit RefusingProcessLauncher(Desktop& desktop) : desktop_(desktop) {}

    std::unique_ptr<ChildProcess> launch(const std::string& executable,
                                         const std::vector<std::string>& arguments,
                                         bool outputToNullDevice) override;

  private:
    Desktop& desktop_;
};

}  // namespace tuckly::sim
