#pragma once

// "tccutil reset <service> [<bundle id>]" as the simulated Mac understands it: the two privacy
// permissions the simulator models, for one app or for all.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tuckly::sim {

enum class SimPermission { accessibility, screenCapture };

struct PermissionReset {
    SimPermission permission = SimPermission::accessibility;
    std::optional<std::string> bundleIdentifier;  // none: every app
    friend bool operator==(const PermissionReset&, const PermissionReset&) = default;
};

// "Accessibility" or "ScreenCapture", the names tccutil takes.
std::optional<SimPermission> permissionForService(std::string_view service);

// The reset that tccutil's arguments (without the program name) ask for; none for anything
// tccutil would refuse.
std::optional<PermissionReset> parseTccutilArguments(const std::vector<std::string>& arguments);

}  // namespace tuckly::sim
