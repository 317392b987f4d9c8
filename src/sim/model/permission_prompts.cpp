#include "sim/model/permission_prompts.h"

#include <algorithm>

namespace tuckly::sim {

namespace {

constexpr const char* kGrantWhere =
    "Grant access to this application in Privacy & Security settings, located in System "
    "Settings.";

std::string messageFor(SimPermission permission, const std::string& app) {
    const std::string quoted = "\u201c" + app + ".app\u201d";
    return permission == SimPermission::accessibility
               ? quoted + " would like to control this computer using accessibility features."
               : quoted + " would like to record this computer\u2019s screen and audio.";
}

}  // namespace

std::string permissionName(SimPermission permission) {
    return permission == SimPermission::accessibility ? "accessibility" : "screenRecording";
}

bool PermissionPrompts::request(SimPermission permission, const std::string& app, TimePoint now) {
    std::lock_guard lock(mutex_);
    const bool open = std::any_of(prompts_.begin(), prompts_.end(), [&](const auto& prompt) {
        return prompt.permission == permission && prompt.isOpen();
    });
    if (open || asked_.contains(permission))
        return false;
    if (permission == SimPermission::screenCapture)
        asked_.insert(permission);
    prompts_.push_back({permission,
                        app,
                        messageFor(permission, app),
                        kGrantWhere,
                        {kOpenSystemSettings, kDenyPermission},
                        now,
                        std::nullopt});
    return true;
}

std::variant<PermissionPrompt, std::string> PermissionPrompts::answer(
    std::optional<SimPermission> permission, const std::string& button) {
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(prompts_.begin(), prompts_.end(), [&](const auto& prompt) {
        return prompt.isOpen() && (!permission || prompt.permission == *permission);
    });
    if (found == prompts_.end()) {
        return permission ? "no " + permissionName(*permission) + " prompt is open"
                          : std::string("no permission prompt is open");
    }
    if (std::find(found->buttons.begin(), found->buttons.end(), button) == found->buttons.end())
        return "the prompt has no button \"" + button + "\" (its buttons: \"" +
               std::string(kOpenSystemSettings) + "\", \"" + kDenyPermission + "\")";
    found->answer = button;
    return *found;
}

void PermissionPrompts::permissionReset(SimPermission permission) {
    std::lock_guard lock(mutex_);
    asked_.erase(permission);
}

std::vector<PermissionPrompt> PermissionPrompts::prompts() const {
    std::lock_guard lock(mutex_);
    return prompts_;
}

}  // namespace tuckly::sim
