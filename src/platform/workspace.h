#pragma once

// NSWorkspace: running applications and their changes, opening applications.

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch.h"
#include "platform/error.h"
#include "platform/image.h"
#include "platform/observation.h"

namespace tuckly {

enum class ActivationPolicy : int { regular = 0, accessory = 1, prohibited = 2 };

// A snapshot of an NSRunningApplication.
struct RunningApplication {
    pid_t pid = 0;
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> localizedName;
    std::optional<std::string> executablePath;  // executableURL's path
    std::optional<std::string> bundlePath;      // bundleURL's path
    ActivationPolicy activationPolicy = ActivationPolicy::regular;
    bool isTerminated = false;
    std::optional<Image> icon;
};

// NSApplicationActivationPolicy by its raw value. A policy newer than this build knows of
// reads as prohibited: the app is treated as one that shows no windows or menus.
inline ActivationPolicy activationPolicyFromRaw(long raw) {
    switch (raw) {
        case 0:
            return ActivationPolicy::regular;
        case 1:
            return ActivationPolicy::accessory;
        default:
            return ActivationPolicy::prohibited;
    }
}

// The icon a running app is drawn with, decided from its snapshot alone (NSRunningApplication's
// icon is loaded on first read, so testing it would load every app's icon on every scan): its
// own, named by its bundle identifier or else its executable's path, when it has a bundle or an
// executable to take one from; none otherwise, and the caller draws the generic one.
inline std::optional<Image> applicationIconFor(const RunningApplication& app) {
    if (!app.bundlePath && !app.executablePath)
        return std::nullopt;
    return Image::applicationIconOf(app.bundleIdentifier.value_or(app.executablePath.value_or("")));
}

class Workspace {
  public:
    virtual ~Workspace() = default;
    // Safe from any thread; in the system's order.
    virtual std::vector<RunningApplication> runningApplications() = 0;
    virtual std::vector<RunningApplication> runningApplicationsWithBundleIdentifier(
        const std::string& bundleIdentifier) = 0;
    // Key-value observation of runningApplications; onChange may be called on any thread.
    virtual std::unique_ptr<ObservationToken> observeRunningApplications(Task onChange) = 0;
    // openApplicationAtURL:configuration:completionHandler:; the completion may arrive on any
    // thread.
    virtual void openApplication(const std::string& path, bool createsNewApplicationInstance,
                                 std::function<void(bool opened)> completion) = 0;
    // recycleURLs:completionHandler:; returns at once, the completion (none on success) may
    // arrive on any thread.
    virtual void recycle(const std::vector<std::string>& paths,
                         std::function<void(std::optional<PlatformError>)> completion) = 0;
    // openURL: for a web address.
    virtual void openURL(const std::string& url) = 0;
};

}  // namespace tuckly
