#pragma once

// SMAppService mainAppService.

#include <optional>

#include "platform/error.h"

namespace tuckly {

enum class LoginItemStatus : int {
    notRegistered = 0,
    enabled = 1,
    requiresApproval = 2,
    notFound = 3
};

// SMAppServiceStatus by its raw value. A status newer than this build knows of reads as not
// found: nothing says the app will launch at login, so the switch shows off.
inline LoginItemStatus loginItemStatusFromRaw(long raw) {
    switch (raw) {
        case 0:
            return LoginItemStatus::notRegistered;
        case 1:
            return LoginItemStatus::enabled;
        case 2:
            return LoginItemStatus::requiresApproval;
        default:
            return LoginItemStatus::notFound;
    }
}

class LoginItems {
  public:
    virtual ~LoginItems() = default;
    virtual std::optional<PlatformError> registerApp() = 0;    // registerAndReturnError:
    virtual std::optional<PlatformError> unregisterApp() = 0;  // unregisterAndReturnError:
    virtual LoginItemStatus status() = 0;
};

}  // namespace tuckly
