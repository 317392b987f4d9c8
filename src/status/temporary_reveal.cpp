// The temporary reveal: a hidden item picked in the second row comes back into the menu bar
// for a moment and is pressed, so its menu opens as if it had been clicked in place. The reveal
// ends with a click elsewhere, after 20 s, or with the user's next hide, show or show-all.

#include "menubar/item_activation.h"
#include "menubar/menu_bar_scanner.h"
#include "platform/platform.h"
#include "platform/window_list.h"
#include "status/status_controller.h"
#include "status/window_owner.h"

namespace tuckly {

namespace {

// The presses of one pick, on scanQueue. They read only their arguments, and stop once the
// controller is gone (checked without ever holding it off the main thread).
struct PickPress {
    BarApp app;
    int index = 0;
    int looks = 0;    // looks that did not find the item on the bar yet
    int attempt = 0;  // presses tried before this one
};

void pressOnScanQueue(Platform& platform, std::weak_ptr<StatusController> controller,
                      PickPress press, double delay) {
    scanQueue(platform)->postAfter(
        seconds(delay), [&platform, controller, press = std::move(press)]() mutable {
            if (controller.expired())
                return;
            // A press before the system has put the item back would miss it or open its menu
            // off the bar. How long the system takes is its own affair: look until the item is
            // there (an item it never brings back is pressed where it is, at the last look).
            if (press.looks < StatusController::kLastItemLook &&
                !isItemOnMenuBar(platform, press.app, press.index)) {
                ++press.looks;
                pressOnScanQueue(platform, std::move(controller), std::move(press),
                                 StatusController::kItemLookIntervalSeconds);
                return;
            }
            // A slow app may not take the press at once: try again until one lands.
            if (pressItem(platform, press.app, press.index) ||
                press.attempt >= StatusController::kLastPressAttempt)
                return;
            ++press.attempt;
            pressOnScanQueue(platform, std::move(controller), std::move(press),
                             StatusController::kPressRetryDelaySeconds);
        });
}

}  // namespace

void StatusController::pickItem(const BarApp& app, int index) {
    if (isStopping())
        return;
    // Hiding that is not in force yet (an activation on its way) or only lifted for the clock
    // still counts: without the reveal, the picked app would be hidden again under its menu.
    const bool hiding = meansToHide(model_) && (restriction_->isActive() ||
                                                restriction_->isPending() || model_.liftedForClock);
    if (!hiding) {
        // Nothing is hidden: the item is in place and only needs its press.
        scanQueue(platform_)->post(
            [&platform = platform_, app, index] { pressItem(platform, app, index); });
        return;
    }
    endReveal(/*reapply=*/false);
    dispatch({HidingEventKind::revealBegan, app.bundleID});
    pressWithRetry(app, index);

    const TimePoint pickTime = platform_.dispatch.now();
    openMonitor_ = platform_.eventMonitors.addGlobalMonitor(
        event_mask::leftMouseDown | event_mask::rightMouseDown,
        weakly(shared_from_this(), [pickTime, app](StatusController& self, const Event&) {
            self.handleRevealClick(pickTime, app);
        }));

    // Compares only the key: a later pick of the same app ends with this timeout.
    platform_.dispatch.postMainAfter(
        seconds(kRevealTimeoutSeconds),
        weakly(shared_from_this(), [key = app.bundleID](StatusController& self) {
            if (self.model_.revealed == key)
                self.endReveal(/*reapply=*/true);
        }));
}

void StatusController::pressWithRetry(const BarApp& app, int index) {
    pressOnScanQueue(platform_, weak_from_this(), PickPress{app, index}, 0);
}

void StatusController::handleRevealClick(TimePoint pickTime, const BarApp& app) {
    // The click that opened the item's menu, and any right after it, belong to the pick.
    if (platform_.dispatch.now() - pickTime <= seconds(kClickAwayGraceSeconds))
        return;
    const ScreenPoint pointer = platform_.eventMonitors.mouseLocation();
    const std::vector<Screen> screens = platform_.screens.screens();
    const double mainHeight = screens.empty() ? 0 : screens.front().frame.height;
    const Point point = toTopLeft(pointer, mainHeight);
    // A click into the revealed app's own windows (its open menu) keeps the reveal.
    if (const auto owner = windowOwnerAt(point.x, point.y); owner && *owner == app.pid)
        return;
    // The click-away end belongs to this reveal: endReveal cancels it, so a stale one never
    // ends the next reveal.
    if (revealEndWork_.isPending())
        return;
    revealEndWork_ = CancelableTask::postMainAfter(
        platform_.dispatch, seconds(kClickAwayDelaySeconds),
        weakly(shared_from_this(),
               [](StatusController& self) { self.endReveal(/*reapply=*/true); }));
}

std::optional<pid_t> StatusController::windowOwnerAt(double x, double y) {
    return frontWindowOwnerAt(
        platform_.windowList.copyWindowInfo(kRevealWindowListOptions, kNullWindowID), {x, y});
}

void StatusController::removeOpenMonitor() {
    if (!openMonitor_)
        return;
    platform_.eventMonitors.removeMonitor(openMonitor_);
    openMonitor_.reset();
}

void StatusController::endReveal(bool reapply) {
    removeOpenMonitor();
    revealEndWork_.cancel();
    dispatch({HidingEventKind::revealEnded, std::nullopt, reapply});
}

}  // namespace tuckly
