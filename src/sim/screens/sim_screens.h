#pragma once

// The displays of the simulated Mac, as NSScreen reports them: the desktop's screens in their
// configured order (the first one is the main display), each with its menu bar along the top.

#include <optional>
#include <vector>

#include "platform/screens.h"
#include "sim/desktop_config.h"
#include "sim/model/activity_counters.h"

namespace tuckly::sim {

class Desktop;

// A configured display as NSScreen describes it: the visible frame leaves out the menu bar
// (the simulated Mac has no Dock).
Screen screenFromConfig(const ScreenConfig& config);

// The display that shows Tuckly's status items: the configured toggle screen, else the main
// display; none when there is no display.
std::optional<Screen> toggleScreenOf(const Desktop& desktop);

class SimScreens final : public Screens {
  public:
    // requester: where the process's reads of the list are counted; none counts nothing.
    explicit SimScreens(const Desktop& desktop, ProcessActivity* requester = nullptr)
        : desktop_(desktop), requester_(requester) {}
    std::vector<Screen> screens() override;

  private:
    const Desktop& desktop_;
    ProcessActivity* requester_;
};

}  // namespace tuckly::sim
