#pragma once

// The picture refresh: pictures of hideable items are taken while those items are on the menu
// bar, so that the second row can show them once they are hidden. A picture set is kept only
// when a second scan proves the items did not move while the photograph was taken; the apps
// that moved are tried again, 0.4 s apart, up to attempt 3. An app that no cycle could confirm
// waits a back-off (30 s, doubling to 4 min) before the periodic refresh tries it again.
//
// It owns the picture store, the cycle in flight and the back-offs. It reads the hiding model,
// the restriction and its owner's inventory, and tells its owner only the newest scan a cycle
// made; it never changes what is hidden.
//
// Main thread only; the scans run on scanQueue and only values come back.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "menubar/item_model.h"
#include "platform/screens.h"
#include "platform/time.h"
#include "row/glyph_store.h"
#include "status/hiding_model.h"

namespace tuckly {

struct Platform;
class MenuBarRestriction;

class PictureRefresh : public std::enable_shared_from_this<PictureRefresh> {
  public:
    static constexpr double kDelayAfterShowSeconds = 0.4;
    static constexpr double kRetryDelaySeconds = 0.4;
    static constexpr int kLastAttempt = 3;
    static constexpr double kBackoffFirstSeconds = 30;
    static constexpr double kBackoffLongestSeconds = 240;

    // What the refresh may see of its owner and tell it. The references outlive the refresh:
    // the owner holds them and the refresh.
    struct Link {
        const HidingModel& model;
        const MenuBarRestriction& restriction;
        const std::vector<BarApp>& inventory;
        // The keys the user chose to hide, and those hidden at this moment.
        std::function<std::set<std::string>()> hideableKeys;
        std::function<std::set<std::string>()> hiddenNowKeys;
        // The screen the toggle is on, where the bar is photographed.
        std::function<std::optional<Screen>()> toggleScreen;
        // A finished cycle's second scan: the newest view of the bar, taken while shown.
        std::function<void(std::vector<BarApp>)> recordScan;
    };

    static std::shared_ptr<PictureRefresh> create(Platform& platform, Link link);
    PictureRefresh(Platform& platform, Link link);

    PictureRefresh(const PictureRefresh&) = delete;
    PictureRefresh& operator=(const PictureRefresh&) = delete;

    // The apps whose items should be photographed now, in input order: hideable and visible,
    // or (for "process:" keys) visible while no restriction is active.
    std::vector<BarApp> candidates(const std::vector<BarApp>& apps) const;
    // Do the visible candidates of the inventory lack fresh pictures?
    bool needsRefresh() const;
    // A cycle: scan, photograph the candidates, scan again, keep the pictures of the items
    // that did not move, retry the rest 0.4 s later up to attempt 3. attempt: 0 for a new
    // request (ignored while a cycle runs), 1 to 3 for the cycle's own retries. The completion
    // runs once on the main thread when the cycle ends.
    void refresh(int attempt, std::function<void()> completion);
    // The inventory was recorded, or stands: a new cycle when a visible candidate that is not
    // backing off has no pictures that fit. Age alone retakes nothing.
    void refreshIfDue();
    // Shortly after items come back, their pictures are taken while they are visible.
    void refreshAfterShowing(bool afterShowEverything);

    bool capturing() const { return capturing_; }
    const GlyphStore& store() const { return store_; }

  private:
    // One cycle on its way from step to step.
    struct Cycle;
    using Step = void (PictureRefresh::*)(Cycle, std::vector<BarApp>);

    void scan(Cycle cycle, Step next);
    void captureAfterFirstScan(Cycle cycle, std::vector<BarApp> scan);
    void confirmAfterSecondScan(Cycle cycle, std::vector<BarApp> scan);
    bool hidingChangedDuring(const Cycle& cycle) const;
    void endCycle(const std::function<void()>& completion);
    void noteOutcome(const std::set<std::string>& confirmed, const std::vector<BarApp>& candidates);

    struct Backoff {
        double seconds = 0;
        TimePoint until = kDistantPast;
    };

    Platform& platform_;
    Link link_;
    GlyphStore store_;
    bool capturing_ = false;
    // Per key: the wait before the periodic refresh starts a cycle for it again after cycles
    // that could not confirm it.
    std::map<std::string, Backoff> backoff_;
};

}  // namespace tuckly
