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

class LoginItems {
  public:
    virtual ~LoginItems() = default;
    virtual std::optional<PlatformError> registerApp() = 0;    // registerAndReturnError:
    virtual std::optional<PlatformError> unregisterApp() = 0;  // unregisterAndReturnError:
    virtual LoginItemStatus status() = 0;
};

}  // namespace tuckly
