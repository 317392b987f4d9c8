#pragma once

// Workspace over NSWorkspace sharedWorkspace and NSRunningApplication. recycle with a completion
// must be called from a dispatch queue (the main thread's, for the app), which is where
// recycleURLs:completionHandler: then calls it back.

#include "platform/workspace.h"

namespace tuckly::mac {

class MacWorkspace final : public Workspace {
  public:
    std::vector<RunningApplication> runningApplications() override;
    std::vector<RunningApplication> runningApplicationsWithBundleIdentifier(
        const std::string& bundleIdentifier) override;
    // Key-value observation of sharedWorkspace's runningApplications; the token removes it.
    std::unique_ptr<ObservationToken> observeRunningApplications(Task onChange) override;
    void openApplication(const std::string& path, bool createsNewApplicationInstance,
                         std::function<void(bool opened)> completion) override;
    void recycle(const std::vector<std::string>& paths,
                 std::function<void(std::optional<PlatformError>)> completion) override;
    void openURL(const std::string& url) override;
};

}  // namespace tuckly::mac
