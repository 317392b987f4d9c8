#include "sim/ports/sim_login_items.h"

namespace tuckly::sim {

std::optional<PlatformError> SimLoginItems::registerApp() {
    return change(LoginItemStatus::enabled);
}

std::optional<PlatformError> SimLoginItems::unregisterApp() {
    return change(LoginItemStatus::notRegistered);
}

std::optional<PlatformError> SimLoginItems::change(LoginItemStatus to) {
    if (desktop_.faults().loginItemFails)
        return PlatformError{kLoginItemFailure};
    if (!desktop_.setLoginItemStatus(to))
        return PlatformError{kLoginItemFailure};
    return std::nullopt;
}

}  // namespace tuckly::sim
