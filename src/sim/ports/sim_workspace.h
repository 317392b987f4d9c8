#pragma once

// NSWorkspace of one process over the desktop's running applications. Observers are told of
// changes asynchronously, from background work of the process; openApplication and recycle
// answer from background work too.

#include "platform/workspace.h"
#include "sim/model/desktop.h"
#include "sim/runloop/process_dispatch.h"

namespace tuckly::sim {

class SimWorkspace final : public Workspace {
  public:
    SimWorkspace(Desktop& desktop, ProcessDispatch& dispatch)
        : desktop_(desktop), dispatch_(dispatch), lifetime_(std::make_shared<int>(0)) {}

    std::vector<RunningApplication> runningApplications() override;
    std::vector<RunningApplication> runningApplicationsWithBundleIdentifier(
        const std::string& bundleIdentifier) override;
    std::unique_ptr<ObservationToken> observeRunningApplications(Task onChange) override;
    // A bundle that exists in the sandbox is opened: with a new instance requested (or Tuckly
    // not running) it becomes the machine's pending relaunch; otherwise the running Tuckly is
    // only activated. A missing path answers false.
    void openApplication(const std::string& path, bool createsNewApplicationInstance,
                         std::function<void(bool opened)> completion) override;
    // Moves every path into the Trash of the sandbox, or fails as a whole when the recycle
    // fault is on or a path is refused or missing.
    void recycle(const std::vector<std::string>& paths,
                 std::function<void(std::optional<PlatformError>)> completion) override;
    void openURL(const std::string& url) override { desktop_.recordOpenedURL(url); }

  private:
    Desktop& desktop_;
    ProcessDispatch& dispatch_;
    // Observations the app forgot to end hear nothing once the process's workspace is gone.
    std::shared_ptr<int> lifetime_;
};

}  // namespace tuckly::sim
