#include "status/toggle_position_guard.h"

#include "platform/user_defaults.h"
#include "settings/settings.h"

namespace tuckly {

void guardTogglePosition(UserDefaults& defaults) {
    if (defaults.boolForKey(settings_key::kToggleMovedRight))
        return;
    defaults.setInteger(kSeededTogglePosition, settings_key::kTogglePosition);
    defaults.setBool(true, settings_key::kToggleMovedRight);
}

}  // namespace tuckly
