#pragma once

// The system's permission prompts: the dialogs macOS shows, outside the app, when an app asks
// for Accessibility (AXIsProcessTrustedWithOptions with the prompt option) or for Screen
// Recording (CGRequestScreenCaptureAccess). The app's call returns at once; the prompt stays
// until a person answers it, whether or not the app still runs. "Open System Settings" stands
// for the person turning the app's switch on there, "Deny" for leaving it off; either way the
// app learns of it only when it checks the permission again.
//
// As on macOS, the Accessibility prompt shows at each request while the app is not trusted
// (one at a time), and the Screen Recording prompt only at the app's first request: later
// requests show nothing until the permission is reset (tccutil reset ScreenCapture).
// Safe from any thread.

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/time.h"
#include "sim/process/permission_reset.h"

namespace tuckly::sim {

inline constexpr const char* kOpenSystemSettings = "Open System Settings";
inline constexpr const char* kDenyPermission = "Deny";

struct PermissionPrompt {
    SimPermission permission = SimPermission::accessibility;
    std::string app;  // the asking app's name
    std::string message;
    std::string informative;
    std::vector<std::string> buttons;
    TimePoint shownAt;
    std::optional<std::string> answer;

    bool isOpen() const { return !answer; }
};

class PermissionPrompts {
  public:
    // The app asks: shows the prompt when macOS would. True when one was shown.
    bool request(SimPermission permission, const std::string& app, TimePoint now);
    // Answers the open prompt for the permission (none: the oldest open one) with one of its
    // buttons; the prompt as answered, or why it could not be.
    std::variant<PermissionPrompt, std::string> answer(std::optional<SimPermission> permission,
                                                       const std::string& button);
    // The permission was reset: the next Screen Recording request prompts again.
    void permissionReset(SimPermission permission);

    std::vector<PermissionPrompt> prompts() const;

  private:
    mutable std::mutex mutex_;
    std::vector<PermissionPrompt> prompts_;
    std::set<SimPermission> asked_;  // Screen Recording, once asked, prompts no more
};

// "accessibility" or "screenRecording", as the script protocol names them.
std::string permissionName(SimPermission permission);

}  // namespace tuckly::sim
