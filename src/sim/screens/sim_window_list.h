#pragma once

// CGWindowListCopyWindowInfo on the simulated Mac: the window server's list as property-list
// dictionaries, front to back.

#include "platform/window_list.h"

namespace tuckly::sim {

class Desktop;

class SimWindowList final : public WindowList {
  public:
    explicit SimWindowList(const Desktop& desktop) : desktop_(desktop) {}
    // Every simulated window is on screen and none is a desktop element, so the options only
    // matter for a reference window, which this list does not support (an empty answer).
    std::optional<PropertyValue> copyWindowInfo(std::uint32_t options,
                                                std::uint32_t relativeToWindow) override;

  private:
    const Desktop& desktop_;
};

}  // namespace tuckly::sim
