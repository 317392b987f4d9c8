#include "sim/ports/sim_preferences.h"

namespace tuckly::sim {

std::optional<PropertyValue> SimPreferences::copyValue(const std::string& key,
                                                       const std::string& application,
                                                       PreferencesUser user, PreferencesHost host) {
    // The Control Center keeps its menu-bar choices per user and per host; the any-user and
    // any-host layers of its domain are empty.
    if (application != kControlCenterDomain || user != PreferencesUser::currentUser ||
        host != PreferencesHost::currentHost)
        return std::nullopt;
    return desktop_.controlCenterValue(key);
}

}  // namespace tuckly::sim
