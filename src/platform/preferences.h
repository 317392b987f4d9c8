#pragma once

// Core Foundation preferences of other domains (CFPreferencesCopyValue), read-only.

#include <optional>
#include <string>

#include "platform/property_value.h"

namespace tuckly {

// kCFPreferencesCurrentUser / kCFPreferencesAnyUser.
enum class PreferencesUser { currentUser, anyUser };
// kCFPreferencesCurrentHost / kCFPreferencesAnyHost.
enum class PreferencesHost { currentHost, anyHost };

class Preferences {
  public:
    virtual ~Preferences() = default;
    // CFPreferencesCopyValue(key, application, user, host): none when the domain has no such
    // key. Safe from any thread.
    virtual std::optional<PropertyValue> copyValue(const std::string& key,
                                                   const std::string& application,
                                                   PreferencesUser user, PreferencesHost host) = 0;
};

}  // namespace tuckly
