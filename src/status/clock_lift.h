#pragma once

// The clock lift: while the pointer rests on the system clock, hiding is dropped so that every
// item comes back, and it comes back 0.5 s after the pointer leaves. A global mouse-moved
// monitor drives it; the clock test runs on scanQueue, at most one at a time.
//
// Every move of the pointer anywhere wakes the monitor's owner, so the monitor exists only
// while it can matter: while a restriction is in force or on its way, or hiding is lifted for
// the clock. A move below every screen's top band costs one comparison with a height kept
// from the last look at the screens, and asks the system nothing.
//
// It owns its monitor, its test in flight and its pending leave. It reads the hiding model and
// the restriction, and changes nothing itself: it reports that the pointer rests on the clock
// (lift) or that its leave is over (end), and the owner's model decides.

#include <functional>
#include <memory>
#include <optional>

#include "platform/cancelable_task.h"
#include "platform/event_monitors.h"
#include "platform/geometry.h"
#include "status/hiding_model.h"

namespace tuckly {

struct Platform;
class MenuBarRestriction;

class ClockLift : public std::enable_shared_from_this<ClockLift> {
  public:
    static constexpr double kBandPoints = 40;
    static constexpr double kLeaveDelaySeconds = 0.5;

    // What the lift may see of its owner and tell it. The references outlive the lift: the
    // owner holds both and the lift.
    struct Link {
        const HidingModel& model;
        const MenuBarRestriction& restriction;
        // true: the pointer rests on the clock while hiding is in force; false: it has left
        // and its leave delay is over.
        std::function<void(bool onClock)> report;
    };

    // Made without a monitor: follow() installs it once it can matter.
    static std::shared_ptr<ClockLift> create(Platform& platform, Link link);
    ClockLift(Platform& platform, Link link);
    ~ClockLift();

    ClockLift(const ClockLift&) = delete;
    ClockLift& operator=(const ClockLift&) = delete;

    // Installs or removes the monitor as the model and the restriction now ask; while it is
    // installed, reads the screens again for the band (they may have changed). Call after
    // every change of either.
    void follow();
    // pointer: where the move ended (the event's location, global bottom-left points).
    void handleMouseMoved(ScreenPoint pointer);
    // `asked`: the top-left point the test was about.
    void handleClockResult(Point asked, bool isClock);
    // The bar is decided afresh elsewhere: a pending leave has nothing left to end.
    void cancelLeave() { leaveWork_.cancel(); }
    // Uninstalling: no more monitor, no more leave.
    void stop();

    bool checkInFlight() const { return checkInFlight_; }
    bool isMonitoring() const { return monitor_ != nullptr; }

  private:
    bool monitorCanMatter() const;
    void installMonitor();
    void removeMonitor();
    // Where the pointer rests in the top band of its screen, as the point to test for the
    // clock (top-left coordinates); none when it is elsewhere. Reads the screens.
    std::optional<Point> bandPoint(ScreenPoint pointer);
    void scheduleLeave();

    Platform& platform_;
    Link link_;
    EventMonitorToken monitor_;
    // The lowest bottom edge of any screen's top band, from the last look at the screens: a
    // pointer at or below it is in no band. Infinite while no screen was seen.
    double bandFloor_;
    bool checkInFlight_ = false;
    CancelableTask leaveWork_;
};

}  // namespace tuckly
