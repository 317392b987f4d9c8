#pragma once

// Preferences over CFPreferencesCopyValue.

#include "platform/preferences.h"

namespace tuckly::mac {

class MacPreferences final : public Preferences {
  public:
    std::optional<PropertyValue> copyValue(const std::string& key, const std::string& application,
                                           PreferencesUser user, PreferencesHost host) override;
};

}  // namespace tuckly::mac
