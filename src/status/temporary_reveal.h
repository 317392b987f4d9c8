#pragma once

// The temporary reveal: a hidden item picked in the second row comes back into the menu bar for
// a moment and is pressed, so its menu opens as if it had been clicked in place. The reveal ends
// with a click elsewhere, after 20 s, or with the person's next hide, show or show-everything.
//
// It owns the click-away monitor, the click-away end on its way, the timeout and the presses
// (on scanQueue). It reads the hiding model and the restriction, and changes nothing itself:
// it reports that a reveal began (the key to keep on the bar) or ended, and the owner's model
// decides.
//
// Main thread only; the presses run on scanQueue and stop when their reveal ends.

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "menubar/item_model.h"
#include "platform/cancelable_task.h"
#include "platform/event_monitors.h"
#include "platform/time.h"
#include "status/hiding_model.h"

namespace tuckly {

struct Platform;
class MenuBarRestriction;

class TemporaryReveal : public std::enable_shared_from_this<TemporaryReveal> {
  public:
    // A pick's press waits for the system to put the item back: it looks every 0.05 s for at
    // most 2 s (however long a slow app takes to answer each look); then it is tried every
    // 0.4 s until one lands or five were tried.
    static constexpr double kItemLookIntervalSeconds = 0.05;
    static constexpr double kItemLookSeconds = 2;
    static constexpr double kPressRetryDelaySeconds = 0.4;
    static constexpr int kLastPressAttempt = 4;
    static constexpr double kClickAwayGraceSeconds = 0.6;
    static constexpr double kClickAwayDelaySeconds = 0.3;
    static constexpr double kTimeoutSeconds = 20;

    // What the reveal may see of its owner and tell it. The references outlive the reveal: the
    // owner holds them and the reveal.
    struct Link {
        const HidingModel& model;
        const MenuBarRestriction& restriction;
        // A reveal of this app began: it stays on the bar while the rest stays hidden.
        std::function<void(const std::string& key)> began;
        // The reveal ended; with reapply, the revealed app is hidden again.
        std::function<void(bool reapply)> ended;
    };

    static std::shared_ptr<TemporaryReveal> create(Platform& platform, Link link);
    TemporaryReveal(Platform& platform, Link link);
    ~TemporaryReveal();

    TemporaryReveal(const TemporaryReveal&) = delete;
    TemporaryReveal& operator=(const TemporaryReveal&) = delete;

    // The second row's pick: reveals the app while hiding is meant (also on its way or lifted
    // for the clock) and presses the item at index; with nothing hidden it only presses.
    void pick(const BarApp& app, int index);
    // Ends the reveal in progress and reports it; with reapply, the app is hidden again.
    void end(bool reapply);
    // The model ended the reveal: the monitor and the pending end go, nothing is reported.
    void drop();

    bool isMonitoring() const { return monitor_ != nullptr; }
    // The owner of the frontmost visible window at a top-left point.
    std::optional<pid_t> windowOwnerAt(double x, double y);

  private:
    void press(const BarApp& app, int index);
    // A click seen by the click-away monitor of the reveal that began at pickTime.
    void handleClick(TimePoint pickTime, const BarApp& app);
    void removeMonitor();

    Platform& platform_;
    Link link_;
    EventMonitorToken monitor_;
    CancelableTask clickAwayEnd_;
    // Alive while the pick's presses may still run: a press that lands after the person has
    // hidden or shown again would open a menu nobody asked for any more.
    std::shared_ptr<const bool> pressesWanted_;
};

}  // namespace tuckly
