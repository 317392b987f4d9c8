#pragma once

// CFPreferencesCopyValue over the simulated Mac: the Control Center domain of the current user
// on the current host holds the desktop's Control Center values; nothing else is stored.

#include "platform/preferences.h"
#include "sim/model/desktop.h"

namespace tuckly::sim {

inline constexpr const char* kControlCenterDomain = "com.apple.controlcenter";

class SimPreferences final : public Preferences {
  public:
    explicit SimPreferences(const Desktop& desktop) : desktop_(desktop) {}

    std::optional<PropertyValue> copyValue(const std::string& key, const std::string& application,
                                           PreferencesUser user, PreferencesHost host) override;

  private:
    const Desktop& desktop_;
};

}  // namespace tuckly::sim
