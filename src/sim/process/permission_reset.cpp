/*
 * Turns tccutil's arguments into a PermissionReset: the argument count and the word "reset" are
 * checked first, then the service name, which must match exactly, case included.
 */
#include "sim/process/permission_reset.h"

namespace tuckly::sim {

std::optional<SimPermission> permissionForService(std::string_view service) {
    if (service == "Accessibility")
        return SimPermission::accessibility;
    if (service == "ScreenCapture")
        return SimPermission::screenCapture;
    return std::nullopt;
}

std::optional<PermissionReset> parseTccutilArguments(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2 || arguments.size() > 3 || arguments[0] != "reset")
        return std::nullopt;
    auto permission = permissionForService(arguments[1]);
    if (!permission)
        return std::nullopt;
    PermissionReset reset{*permission, std::nullopt};
    // An empty third argument counts as none, so {"reset", "ScreenCapture", ""} resets every app;
    // takeRecordedResets relies on this.
    if (arguments.size() == 3 && !arguments[2].empty())
        reset.bundleIdentifier = arguments[2];
    return reset;
}

}  // namespace tuckly::sim
