#include "sim/screens/sim_window_list.h"

#include "sim/screens/window_server.h"

namespace tuckly::sim {

std::optional<PropertyValue> SimWindowList::copyWindowInfo(std::uint32_t options,
                                                           std::uint32_t relativeToWindow) {
    requester_.count(Activity::windowListRequest);
    PropertyArray list;
    const std::uint32_t relative = window_list_option::onScreenAboveWindow |
                                   window_list_option::onScreenBelowWindow |
                                   window_list_option::includingWindow;
    if ((options & relative) != 0 && relativeToWindow != kNullWindowID)
        return PropertyValue(std::move(list));
    for (const ServerWindow& window : onScreenWindows(desktop_))
        list.push_back(windowInfo(window));
    return PropertyValue(std::move(list));
}

}  // namespace tuckly::sim
