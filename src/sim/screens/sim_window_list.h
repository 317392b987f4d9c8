#pragma once

// CGWindowListCopyWindowInfo on the simulated Mac: the window server's list as property-list
// dictionaries, front to back. Each request is counted for the process that asks.

#include "platform/window_list.h"
#include "sim/model/activity_counters.h"

namespace tuckly::sim {

class Desktop;

class SimWindowList final : public WindowList {
  public:
    SimWindowList(const Desktop& desktop, ProcessActivity& requester)
        : desktop_(desktop), requester_(requester) {}
    // Every simulated window is on screen and none is a desktop element, so the options only
    // matter for a reference window, which this list does not support (an empty answer).
    std::optional<PropertyValue> copyWindowInfo(std::uint32_t options,
                                                std::uint32_t relativeToWindow) override;

  private:
    const Desktop& desktop_;
    ProcessActivity& requester_;
};

}  // namespace tuckly::sim
