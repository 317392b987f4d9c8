#pragma once

// SMAppService mainAppService over the desktop's login-item state, which the system keeps on the
// disk. With faults.loginItemFails, or when the state cannot be stored, register and unregister
// fail and leave the status as it was.

#include "platform/login_items.h"
#include "sim/model/desktop.h"

namespace tuckly::sim {

inline constexpr const char* kLoginItemFailure =
    "The operation couldn’t be completed. Operation not permitted";

class SimLoginItems final : public LoginItems {
  public:
    explicit SimLoginItems(Desktop& desktop) : desktop_(desktop) {}

    std::optional<PlatformError> registerApp() override;
    std::optional<PlatformError> unregisterApp() override;
    LoginItemStatus status() override { return desktop_.loginItemStatus(); }

  private:
    std::optional<PlatformError> change(LoginItemStatus to);
    Desktop& desktop_;
};

}  // namespace tuckly::sim
