#pragma once

// ProcessLauncher over NSTask. waitUntilExit is NSTask's own: it polls the calling thread's run
// loop in the default mode until the child has exited, so on the main thread main-queue work and
// default-mode timers may run while it waits.

#include "platform/process_launcher.h"

namespace tuckly::mac {

class MacProcessLauncher final : public ProcessLauncher {
  public:
    std::unique_ptr<ChildProcess> launch(const std::string& executable,
                                         const std::vector<std::string>& arguments,
                                         bool outputToNullDevice) override;
};

}  // namespace tuckly::mac
