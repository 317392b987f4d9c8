// What time and the system start: the settings notification, the auto-hide timer, and the
// hooks of the periodic inventory refresh, the running-applications observation and the clock
// lift, which come with the menu-bar discovery work.

#include "platform/platform.h"
#include "status/status_controller.h"

namespace tuckly {

void StatusController::settingsChanged() {
    if (!showingAll_)
        applyRestriction();
    if (!isHidden_)
        scheduleAutoHide();
}

void StatusController::scheduleAutoHide() {
    stopAutoHide();
    const std::int64_t delay = settings_->defaults().integerForKey(settings_key::kAutoHideSeconds);
    if (delay <= 0)
        return;
    if (hideableKeys().empty())
        return;
    autoHideTimer_ = platform_.dispatch.scheduleTimer(
        seconds(double(delay)), /*repeats=*/false,
        weakly(shared_from_this(), [](StatusController& self) { self.hideItems(); }));
}

// Without the menu-bar scanner there is nothing to record yet: the refresh ends at once, as it
// does without the Accessibility permission.
void StatusController::refreshInventory(std::function<void()> completion) {
    if (completion)
        completion();
}

// The 3 s inventory refresh comes with the scanner.
void StatusController::startRefreshTimer() {}

// Re-applying 0.25 s after the running applications change comes with the scanner.
void StatusController::observeRunningApplications() {}

// The clock lift (mouse-moved monitor and clock test) comes with item hit-testing.
void StatusController::installMouseMonitor() {}

}  // namespace tuckly
