#include "sim/ports/refusing_process_launcher.h"

namespace tuckly::sim {

std::unique_ptr<ChildProcess> RefusingProcessLauncher::launch(const std::string& executable,
                                                              const std::vector<std::string>&,
                                                              bool) {
    desktop_.logSystem("Cannot start " + executable +
                       ": the simulated Mac has no process launcher yet");
    return nullptr;
}

}  // namespace tuckly::sim
