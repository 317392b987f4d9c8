// What time and the system start: the settings notification, the auto-hide timer, the
// periodic refresh (a look at the bar's windows, and the inventory scan when the bar changed)
// and its recording, and the re-apply when the running applications change.

#include <algorithm>

#include "menubar/menu_bar_scanner.h"
#include "platform/platform.h"
#include "status/status_controller.h"

namespace tuckly {
namespace {

// The apps that can hold a mode: "process:" apps have none.
std::vector<std::string> appKeys(const std::vector<BarApp>& scan) {
    std::vector<std::string> keys;
    for (const BarApp& app : scan) {
        if (!app_key::isProcessKey(app.bundleID))
            keys.push_back(app.bundleID);
    }
    return keys;
}

}  // namespace

void StatusController::settingsChanged() {
    dispatch({HidingEventKind::settingsChanged});
}

void StatusController::scheduleAutoHide() {
    stopAutoHide();
    if (!autoHideMayRun(model_))
        return;
    // Where no hide can happen, a timer would only bring the move prompt or the "unavailable"
    // alert back on its own, long after whatever armed it.
    if (!canEverHide())
        return;
    const std::int64_t delay = settings_->defaults().integerForKey(settings_key::kAutoHideSeconds);
    if (delay <= 0)
        return;
    if (hideableKeys().empty())
        return;
    autoHideDeadline_ = platform_.dispatch.now() + seconds(double(delay));
    autoHideTimer_ = platform_.dispatch.scheduleTimer(
        seconds(double(delay)), /*repeats=*/false,
        weakly(shared_from_this(), [](StatusController& self) { self.hideItems(); }));
}

void StatusController::startRefreshTimer() {
    if (refreshTimer_)
        refreshTimer_->invalidate();
    refreshTimer_ = platform_.dispatch.scheduleTimer(
        seconds(kRefreshIntervalSeconds), /*repeats=*/true,
        weakly(shared_from_this(), [](StatusController& self) { self.refreshTick(); }));
}

void StatusController::refreshTick() {
    // Shown or hidden, the window list and the running applications tell what changed without
    // waking any app; Settings' list follows them.
    if (barWatch_.look(platform_.windowList))
        platform_.notificationCenter.post(kMenuBarDidChange, this);
    // Where nothing can be hidden the inventory has no reader but Settings, which scans for itself.
    if (!canEverHide())
        return;
    if (clockLift_)
        clockLift_->follow();  // screens come and go
    // While hidden the items are off the bar, and an open row shows what it has. Only an app
    // that came meanwhile is looked for, when new apps are to be hidden: otherwise it would
    // stay on the bar until the items are next shown.
    if (!inventoryRefreshMayRun(model_)) {
        if (barWatch_.appsChangedSinceScan() && settings_->newAppMode() != ItemMode::shown)
            refreshInventory(nullptr);
        return;
    }
    if (row_->isVisible())
        return;
    // Each scan wakes every app with items: none while the bar stands still. Pictures that
    // could not be taken are retried on their own schedule meanwhile: the windows standing
    // still say the inventory's frames still hold.
    if (!barWatch_.scanDue(platform_.dispatch.now())) {
        pictures_->refreshIfDue();
        return;
    }
    refreshInventory(
        weakly(shared_from_this(), [](StatusController& self) { self.pictures().refreshIfDue(); }));
}

void StatusController::refreshInventory(std::function<void()> completion) {
    if (!platform_.accessibility.isProcessTrusted()) {
        if (completion)
            completion();
        return;
    }
    barWatch_.noteScanBegan(platform_.dispatch.now());
    // The scan blocks on other processes: it runs on scanQueue and only its result comes back.
    scanQueue(platform_)->post([&platform = platform_, weak = weak_from_this(),
                                completion = std::move(completion)]() mutable {
        auto scan = std::make_shared<std::vector<BarApp>>(scanMenuBar(platform));
        platform.dispatch.postMain([weak, scan, completion = std::move(completion)] {
            auto self = weak.lock();
            if (!self)
                return;
            // What a scan sees while hidden is not what the user keeps visible; only the apps
            // in it count.
            if (!self->isHidden())
                self->recordInventory(std::move(*scan));
            else
                self->noteAppsSeen(appKeys(*scan));
            if (completion)
                completion();
        });
    });
}

void StatusController::recordInventory(std::vector<BarApp> scan) {
    inventory_ = std::move(scan);
    inventoryAt_ = platform_.dispatch.now();
    // The scan ran after the last look at the windows (the picture cycle's without any), behind
    // whatever else its queue had to do: an item that came meanwhile is in it, and if it goes
    // before the next look, that look alone would find the windows as before and keep the item
    // in the inventory until the safety scan. A look now makes the next scan due instead.
    if (barWatch_.look(platform_.windowList))
        platform_.notificationCenter.post(kMenuBarDidChange, this);
    for (const BarApp& app : inventory_) {
        std::vector<Rect> onBar;
        std::copy_if(app.frames.begin(), app.frames.end(), std::back_inserter(onBar), isOnMenuBar);
        if (onBar.empty())
            continue;  // hidden or collapsed now: keep where it was last seen
        std::stable_sort(onBar.begin(), onBar.end(),
                         [](const Rect& a, const Rect& b) { return a.minX() < b.minX(); });
        lastVisible_[app.bundleID] = std::move(onBar);
    }
    // Out of the way of whoever recorded the scan: a new app's mode changes what is hidden.
    platform_.dispatch.postMain(
        weakly(shared_from_this(),
               [keys = appKeys(inventory_)](StatusController& self) { self.noteAppsSeen(keys); }));
}

// An app never seen before gets the mode chosen for new apps; "process:" apps have no mode.
void StatusController::noteAppsSeen(const std::vector<std::string>& keys) {
    if (isStopping())
        return;
    settings_->noteAppsSeen(keys, platform_.dispatch.currentDate());
}

// The observation reports from any thread; the hop to the main queue holds the controller
// weakly without ever taking a strong reference off the main thread.
void StatusController::observeRunningApplications() {
    runningObservation_ = platform_.workspace.observeRunningApplications(
        [&dispatch = platform_.dispatch, weak = weak_from_this()] {
            dispatch.postMain([weak] {
                if (auto self = weak.lock()) {
                    self->barWatch_.noteRunningApplicationsChanged();
                    self->scheduleReapply();
                }
            });
        });
}

// An activation still on its way was computed from the applications running when it was asked
// for, so a change meanwhile is applied too: the re-apply then supersedes it.
void StatusController::scheduleReapply() {
    if (!restriction_->isActive() && !restriction_->isPending())
        return;
    reapplyWork_.cancel();
    reapplyWork_ = CancelableTask::postMainAfter(
        platform_.dispatch, seconds(kReapplyDelaySeconds),
        weakly(shared_from_this(), [](StatusController& self) {
            self.dispatch({HidingEventKind::runningApplicationsChanged});
        }));
}

}  // namespace tuckly
