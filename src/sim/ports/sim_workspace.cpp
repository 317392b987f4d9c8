#include "sim/ports/sim_workspace.h"

#include <atomic>
#include <system_error>

#include "sim/files/sim_file_manager.h"

namespace tuckly::sim {

namespace {

std::vector<RunningApplication> snapshots(const std::vector<RunningApp>& apps) {
    std::vector<RunningApplication> list;
    list.reserve(apps.size());
    for (const auto& app : apps)
        list.push_back(app.snapshot());
    return list;
}

class WorkspaceObservation final : public ObservationToken {
  public:
    WorkspaceObservation(Desktop& desktop, ProcessDispatch& dispatch,
                         std::weak_ptr<int> workspaceLifetime, Task onChange)
        : alive_(std::make_shared<std::atomic<bool>>(true)) {
        auto handler = std::make_shared<Task>(std::move(onChange));
        registration_ =
            desktop.apps().observe([&dispatch, workspaceLifetime, alive = alive_, handler] {
                if (workspaceLifetime.expired())
                    return;  // the process is gone (changes are made on the main thread)
                // Key-value observation of the workspace arrives off the main thread.
                dispatch.postBackground([alive, handler] {
                    if (alive->load())
                        (*handler)();
                });
            });
    }
    ~WorkspaceObservation() override { alive_->store(false); }

  private:
    std::shared_ptr<std::atomic<bool>> alive_;
    std::unique_ptr<AppRegistry::Observation> registration_;
};

}  // namespace

std::vector<RunningApplication> SimWorkspace::runningApplications() {
    return snapshots(desktop_.apps().apps());
}

std::vector<RunningApplication> SimWorkspace::runningApplicationsWithBundleIdentifier(
    const std::string& bundleIdentifier) {
    return snapshots(desktop_.apps().withBundleIdentifier(bundleIdentifier));
}

std::unique_ptr<ObservationToken> SimWorkspace::observeRunningApplications(Task onChange) {
    return std::make_unique<WorkspaceObservation>(desktop_, dispatch_, lifetime_,
                                                  std::move(onChange));
}

void SimWorkspace::openApplication(const std::string& path, bool createsNewApplicationInstance,
                                   std::function<void(bool opened)> completion) {
    auto real = desktop_.sandbox().realPath(path);
    std::error_code ignored;
    const bool opened = real && std::filesystem::is_directory(*real, ignored);
    desktop_.recordOpenRequest(OpenRequest{path, createsNewApplicationInstance, opened});
    // The simulated Mac runs no app but Tuckly from a bundle: a new instance of any bundle is a
    // Tuckly launch from there, made by the machine's owner once this instance has ended.
    // Without a new instance the running Tuckly is only brought forward.
    if (opened && createsNewApplicationInstance)
        desktop_.setPendingRelaunch(path);
    else if (opened)
        desktop_.recordActivation();
    if (completion)
        dispatch_.postBackground(
            [completion = std::move(completion), opened] { completion(opened); });
}

void SimWorkspace::recycle(const std::vector<std::string>& paths,
                           std::function<void(std::optional<PlatformError>)> completion) {
    dispatch_.postBackground([&desktop = desktop_, paths, completion = std::move(completion)] {
        std::optional<PlatformError> failure;
        if (desktop.faults().recycleFails) {
            failure = PlatformError{"The operation couldn’t be completed. (OSStatus error -5000.)"};
        } else {
            for (const auto& path : paths) {
                failure = moveToTrash(desktop, path);
                if (failure)
                    break;
            }
        }
        if (completion)
            completion(failure);
    });
}

}  // namespace tuckly::sim
