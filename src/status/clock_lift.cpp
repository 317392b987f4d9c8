#include "status/clock_lift.h"

#include <algorithm>
#include <limits>

#include "menubar/item_activation.h"
#include "menubar/menu_bar_restriction.h"
#include "menubar/menu_bar_scanner.h"
#include "platform/platform.h"

namespace tuckly {

namespace {

// The lowest bottom edge of the screens' top bands.
double bandFloorOf(const std::vector<Screen>& screens) {
    double floor = std::numeric_limits<double>::infinity();
    for (const Screen& screen : screens)
        floor = std::min(floor, screen.frame.maxY() - ClockLift::kBandPoints);
    return floor;
}

}  // namespace

std::shared_ptr<ClockLift> ClockLift::create(Platform& platform, Link link) {
    return std::make_shared<ClockLift>(platform, std::move(link));
}

ClockLift::ClockLift(Platform& platform, Link link)
    : platform_(platform),
      link_(std::move(link)),
      bandFloor_(std::numeric_limits<double>::infinity()) {}

ClockLift::~ClockLift() {
    stop();
}

bool ClockLift::monitorCanMatter() const {
    if (link_.model.mode == HidingMode::stopped)
        return false;
    return link_.restriction.isActive() || link_.restriction.isPending() ||
           link_.model.liftedForClock;
}

void ClockLift::follow() {
    if (!monitorCanMatter()) {
        removeMonitor();
        return;
    }
    if (!monitor_)
        installMonitor();
    bandFloor_ = bandFloorOf(platform_.screens.screens());
}

void ClockLift::installMonitor() {
    monitor_ = platform_.eventMonitors.addGlobalMonitor(
        event_mask::mouseMoved, weakly(shared_from_this(), [](ClockLift& self, const Event& event) {
            self.handleMouseMoved(event.location);
        }));
}

void ClockLift::removeMonitor() {
    // Unlike other registrations, a global monitor outlives its token until it is removed.
    if (monitor_) {
        platform_.eventMonitors.removeMonitor(monitor_);
        monitor_.reset();
    }
}

void ClockLift::stop() {
    leaveWork_.cancel();
    removeMonitor();
}

std::optional<Point> ClockLift::bandPoint(ScreenPoint pointer) {
    const std::vector<Screen> screens = platform_.screens.screens();
    bandFloor_ = bandFloorOf(screens);
    for (const Screen& screen : screens) {
        if (!mouseInRect(pointer, screen.frame))
            continue;
        // Strictly inside the top band: exactly 40 points below the top is outside.
        if (pointer.y > screen.frame.maxY() - kBandPoints)
            return toTopLeft(pointer, screens.front().frame.height);
        return std::nullopt;
    }
    return std::nullopt;
}

void ClockLift::handleMouseMoved(ScreenPoint pointer) {
    // Below every band: no clock to test and nothing to ask the system.
    if (pointer.y <= bandFloor_) {
        if (link_.model.liftedForClock)
            scheduleLeave();
        return;
    }
    if (!link_.restriction.isActive() && !link_.model.liftedForClock)
        return;
    const std::optional<Point> point = bandPoint(pointer);
    // Only the clock test needs Accessibility; ending a lift must work without it, or a lift
    // would outlast a permission withdrawn while it held.
    if (point && platform_.accessibility.isProcessTrusted()) {
        // One test at a time, so a fast pointer cannot flood scanQueue.
        if (checkInFlight_)
            return;
        checkInFlight_ = true;
        scanQueue(platform_)->post([&platform = platform_, weak = weak_from_this(), at = *point] {
            const bool overClock = isClock(platform, at);
            platform.dispatch.postMain([weak, overClock, at] {
                if (auto self = weak.lock())
                    self->handleClockResult(at, overClock);
            });
        });
        return;
    }
    if (link_.model.liftedForClock)
        scheduleLeave();
}

void ClockLift::handleClockResult(Point asked, bool isClock) {
    checkInFlight_ = false;
    // The answer is about where the pointer was when it was asked. Moves while it was on its
    // way were not tested, and the pointer may rest now: where it went must be asked again,
    // or a lift could begin over the toggle next to the clock and never end.
    const ScreenPoint pointer = platform_.eventMonitors.mouseLocation();
    const std::optional<Point> now = bandPoint(pointer);
    if (now && *now != asked) {
        handleMouseMoved(pointer);
        return;
    }
    if (isClock && now) {
        // Back on the clock before the leave ran: the lift goes on.
        leaveWork_.cancel();
        if (link_.restriction.isActive())
            link_.report(/*onClock=*/true);
        return;
    }
    if (link_.model.liftedForClock)
        scheduleLeave();
}

void ClockLift::scheduleLeave() {
    if (leaveWork_.isPending())
        return;
    leaveWork_ = CancelableTask::postMainAfter(platform_.dispatch, seconds(kLeaveDelaySeconds),
                                               weakly(shared_from_this(), [](ClockLift& self) {
                                                   self.leaveWork_.cancel();
                                                   self.link_.report(/*onClock=*/false);
                                               }));
}

}  // namespace tuckly
