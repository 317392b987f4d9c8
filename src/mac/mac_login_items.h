#pragma once

// LoginItems over SMAppService mainAppService.

#include "platform/login_items.h"

namespace tuckly::mac {

class MacLoginItems final : public LoginItems {
  public:
    std::optional<PlatformError> registerApp() override;
    std::optional<PlatformError> unregisterApp() override;
    LoginItemStatus status() override;
};

}  // namespace tuckly::mac
