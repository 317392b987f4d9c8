#include "status/temporary_reveal.h"

#include <utility>
#include <vector>

#include "menubar/item_activation.h"
#include "menubar/menu_bar_restriction.h"
#include "menubar/menu_bar_scanner.h"
#include "platform/platform.h"
#include "platform/window_list.h"
#include "status/window_owner.h"

namespace tuckly {

namespace {

// The presses of one pick, on scanQueue. They read only their arguments, and stop once the
// pick's reveal has ended (checked without ever holding the reveal off the main thread).
struct PickPress {
    BarApp app;
    int index = 0;
    TimePoint lookUntil;  // when to stop waiting for the item to come back
    int attempt = 0;      // presses tried before this one
};

void pressOnScanQueue(Platform& platform, std::weak_ptr<const bool> wanted, PickPress press,
                      double delay) {
    scanQueue(platform)->postAfter(
        seconds(delay), [&platform, wanted, press = std::move(press)]() mutable {
            if (wanted.expired())
                return;
            // A press before the system has put the item back would miss it or open its menu
            // off the bar. How long the system takes is its own affair: look until the item is
            // there (an item it never brings back is pressed where it is, at the last look).
            if (platform.dispatch.now() < press.lookUntil &&
                !isItemOnMenuBar(platform, press.app, press.index)) {
                pressOnScanQueue(platform, std::move(wanted), std::move(press),
                                 TemporaryReveal::kItemLookIntervalSeconds);
                return;
            }
            // A slow app may not take the press at once: try again until one lands.
            if (pressItem(platform, press.app, press.index) ||
                press.attempt >= TemporaryReveal::kLastPressAttempt)
                return;
            ++press.attempt;
            pressOnScanQueue(platform, std::move(wanted), std::move(press),
                             TemporaryReveal::kPressRetryDelaySeconds);
        });
}

}  // namespace

std::shared_ptr<TemporaryReveal> TemporaryReveal::create(Platform& platform, Link link) {
    return std::make_shared<TemporaryReveal>(platform, std::move(link));
}

TemporaryReveal::TemporaryReveal(Platform& platform, Link link)
    : platform_(platform), link_(std::move(link)) {}

TemporaryReveal::~TemporaryReveal() {
    // Unlike other registrations, a global monitor outlives its token until it is removed.
    removeMonitor();
    clickAwayEnd_.cancel();
}

void TemporaryReveal::pick(const BarApp& app, int index) {
    // Hiding that is not in force yet (an activation on its way) or only lifted for the clock
    // still counts: without the reveal, the picked app would be hidden again under its menu.
    const bool hiding =
        meansToHide(link_.model) && (link_.restriction.isActive() ||
                                     link_.restriction.isPending() || link_.model.liftedForClock);
    if (!hiding) {
        // Nothing is hidden: the item is in place and only needs its press.
        scanQueue(platform_)->post(
            [&platform = platform_, app, index] { pressItem(platform, app, index); });
        return;
    }
    end(/*reapply=*/false);
    link_.began(app.bundleID);
    press(app, index);

    const TimePoint pickTime = platform_.dispatch.now();
    monitor_ = platform_.eventMonitors.addGlobalMonitor(
        event_mask::leftMouseDown | event_mask::rightMouseDown,
        weakly(shared_from_this(), [pickTime, app](TemporaryReveal& self, const Event&) {
            self.handleClick(pickTime, app);
        }));

    // Compares only the key: a later pick of the same app ends with this timeout.
    platform_.dispatch.postMainAfter(
        seconds(kTimeoutSeconds),
        weakly(shared_from_this(), [key = app.bundleID](TemporaryReveal& self) {
            if (self.link_.model.revealed == key)
                self.end(/*reapply=*/true);
        }));
}

void TemporaryReveal::press(const BarApp& app, int index) {
    pressesWanted_ = std::make_shared<const bool>(true);
    const TimePoint lookUntil = platform_.dispatch.now() + seconds(kItemLookSeconds);
    pressOnScanQueue(platform_, pressesWanted_, PickPress{app, index, lookUntil}, 0);
}

void TemporaryReveal::handleClick(TimePoint pickTime, const BarApp& app) {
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
    // The click-away end belongs to this reveal: end() cancels it, so a stale one never ends
    // the next reveal.
    if (clickAwayEnd_.isPending())
        return;
    clickAwayEnd_ = CancelableTask::postMainAfter(
        platform_.dispatch, seconds(kClickAwayDelaySeconds),
        weakly(shared_from_this(), [](TemporaryReveal& self) { self.end(/*reapply=*/true); }));
}

std::optional<pid_t> TemporaryReveal::windowOwnerAt(double x, double y) {
    return frontWindowOwnerAt(
        platform_.windowList.copyWindowInfo(kRevealWindowListOptions, kNullWindowID), {x, y});
}

void TemporaryReveal::removeMonitor() {
    if (!monitor_)
        return;
    platform_.eventMonitors.removeMonitor(monitor_);
    monitor_.reset();
}

void TemporaryReveal::drop() {
    removeMonitor();
    clickAwayEnd_.cancel();
    pressesWanted_.reset();
}

void TemporaryReveal::end(bool reapply) {
    drop();
    link_.ended(reapply);
}

}  // namespace tuckly
