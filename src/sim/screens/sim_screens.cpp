#include "sim/screens/sim_screens.h"

#include <algorithm>

#include "sim/model/desktop.h"

namespace tuckly::sim {

Screen screenFromConfig(const ScreenConfig& config) {
    ScreenRect visible = config.frame;
    visible.height = std::max(0.0, config.frame.height - config.menuBarHeight);
    return Screen{config.frame, visible, config.scale};
}

std::optional<Screen> toggleScreenOf(const Desktop& desktop) {
    const std::vector<ScreenConfig>& screens = desktop.screens();
    if (screens.empty())
        return std::nullopt;
    const std::size_t index = static_cast<std::size_t>(desktop.toggleScreen().value_or(0));
    return screenFromConfig(screens.at(index < screens.size() ? index : 0));
}

std::vector<Screen> SimScreens::screens() {
    if (requester_)
        requester_->count(Activity::screenList);
    std::vector<Screen> list;
    for (const ScreenConfig& config : desktop_.screens())
        list.push_back(screenFromConfig(config));
    return list;
}

}  // namespace tuckly::sim
