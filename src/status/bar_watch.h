#pragma once

// Whether the menu bar may have changed, learnt without waking any app: the status items'
// windows as the window server lists them (one request that no app answers and that needs no
// Screen Recording) and the running applications. The Accessibility scan wakes every app with
// items, so the periodic refresh runs it only when one of these changed since the last scan,
// or as a slow safety scan for what neither shows.
//
// The windows are compared by owner and bounds, in no particular order. Where the owner says
// nothing (on some systems every status window belongs to one system process) the bounds still
// show an item appearing, leaving, moving or resizing, and the running applications show
// launches and quits. Where the window server gives no usable list, nothing can be compared:
// every refresh then counts as a change, as if there were no watch at all.
//
// Main thread only.

#include <optional>
#include <vector>

#include "platform/time.h"
#include "platform/window_list.h"
#include "status/window_owner.h"

namespace tuckly {

// Posted on the default notification center (object: the status controller) when the watch has
// seen the bar or the running applications change, shown or hidden.
inline constexpr const char* kMenuBarDidChange = "TucklyMenuBarDidChange";

class BarWatch {
  public:
    // Long enough that the safety scan costs each app under one request a minute on average.
    static constexpr double kSafetyScanSeconds = 600;

    // Looks at the status windows once. True when they, or the running applications, changed
    // since the last look (the first look always sees a change); false without a usable list,
    // which only makes the scan due.
    bool look(WindowList& windowList);
    void noteRunningApplicationsChanged();
    // Something changed since the last scan began, or the last scan is a safety interval old.
    bool scanDue(TimePoint now) const;
    // An app launched or quit since the last scan began: while hidden, only this makes a scan
    // worth its cost (a newcomer may need the mode chosen for new apps).
    bool appsChangedSinceScan() const { return appsChangedSinceScan_; }
    // A scan begins: what changed until now is in it.
    void noteScanBegan(TimePoint now);

  private:
    std::optional<std::vector<StatusWindow>> windows_;
    bool appsChangedSinceLook_ = false;
    bool changedSinceScan_ = true;
    bool appsChangedSinceScan_ = false;
    TimePoint lastScan_ = kDistantPast;
};

}  // namespace tuckly
