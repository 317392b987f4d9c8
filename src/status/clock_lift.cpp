// The clock lift: while the pointer rests on the system clock, hiding is dropped so that every
// item comes back, and it is re-applied 0.5 s after the pointer leaves. A global mouse-moved
// monitor drives it; the clock test runs on scanQueue, at most one at a time.

#include "menubar/item_activation.h"
#include "menubar/menu_bar_scanner.h"
#include "platform/platform.h"
#include "status/status_controller.h"

namespace tuckly {

void StatusController::installMouseMonitor() {
    mouseMonitor_ = platform_.eventMonitors.addGlobalMonitor(
        event_mask::mouseMoved,
        weakly(shared_from_this(),
               [](StatusController& self, const Event&) { self.handleMouseMoved(); }));
}

void StatusController::handleMouseMoved() {
    if (!restriction_->isActive() && !liftedForClock_)
        return;
    if (!platform_.accessibility.isProcessTrusted())
        return;
    const ScreenPoint pointer = platform_.eventMonitors.mouseLocation();
    const std::vector<Screen> screens = platform_.screens.screens();
    for (const Screen& screen : screens) {
        if (!mouseInRect(pointer, screen.frame))
            continue;
        // Strictly inside the top band: exactly 40 points below the top is outside.
        if (pointer.y > screen.frame.maxY() - kClockBandPoints) {
            // One test at a time, so a fast pointer cannot flood scanQueue.
            if (clockCheckInFlight_)
                return;
            clockCheckInFlight_ = true;
            const Point point = toTopLeft(pointer, screens.front().frame.height);
            scanQueue(platform_)->post([&platform = platform_, weak = weak_from_this(), point] {
                const bool overClock = isClock(platform, point);
                platform.dispatch.postMain([weak, overClock] {
                    if (auto self = weak.lock())
                        self->handleClockResult(overClock);
                });
            });
            return;
        }
        break;
    }
    if (liftedForClock_)
        scheduleClockLeave();
}

void StatusController::handleClockResult(bool isClock) {
    clockCheckInFlight_ = false;
    if (isClock) {
        // Back on the clock before the leave ran: the lift goes on.
        clockLeaveWork_.cancel();
        if (restriction_->isActive() && !liftedForClock_) {
            liftedForClock_ = true;
            restriction_->invalidate();
        }
        return;
    }
    if (liftedForClock_)
        scheduleClockLeave();
}

void StatusController::scheduleClockLeave() {
    if (clockLeaveWork_.isPending())
        return;
    clockLeaveWork_ = CancelableTask::postMainAfter(
        platform_.dispatch, seconds(kClockLeaveDelaySeconds),
        weakly(shared_from_this(), [](StatusController& self) { self.endClockLift(); }));
}

void StatusController::endClockLift() {
    clockLeaveWork_.cancel();
    if (!liftedForClock_)
        return;
    liftedForClock_ = false;
    applyRestriction();
}

}  // namespace tuckly
