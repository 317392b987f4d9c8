#pragma once

// ProcessLauncher over NSTask.

#include "platform/process_launcher.h"

namespace tuckly::mac {

class MacProcessLauncher final : public ProcessLauncher {
  public:
    std::unique_ptr<ChildProcess> launch(const std::string& executable,
                                         const std::vector<std::string>& arguments,
                                         bool outputToNullDevice) override;
};

}  // namespace tuckly::mac
