// The glyph refresh cycle: pictures of hideable items are taken while those items are on the
// menu bar, so that the second row can show them once they are hidden. A picture set is kept
// only when a second scan proves the items did not move while the photograph was taken; the
// apps that moved are tried again, 0.4 s apart, up to attempt 3.
//
// Steps: guard and snapshot (main) -> first scan (scanQueue) -> check and capture (main, then
// the capture's background task) -> second scan (scanQueue) -> confirm, store, retry or end
// (main). Only values cross between threads; every decision and every write is on main.

#include "status/glyph_refresh.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "menubar/menu_bar_scanner.h"
#include "platform/platform.h"
#include "row/menu_bar_capture.h"
#include "row/menu_bar_frames.h"
#include "status/status_controller.h"

namespace tuckly {

std::vector<BarApp> captureCandidatesAmong(const std::vector<BarApp>& apps,
                                           const std::set<std::string>& hideableKeys,
                                           const std::set<std::string>& hiddenNowKeys,
                                           bool restrictionActive) {
    // Pictures are stored by key: for a key two apps share, they could belong to either, and
    // the two would never confirm each other. Such apps are shown by name instead.
    const std::set<std::string> shared = duplicatedKeys(apps);
    std::vector<BarApp> candidates;
    for (const BarApp& app : apps) {
        if (shared.contains(app.bundleID) || sortedMenuBarFrames(app).empty())
            continue;
        const bool wanted =
            app_key::isProcessKey(app.bundleID)
                ? !restrictionActive
                : hideableKeys.contains(app.bundleID) && !hiddenNowKeys.contains(app.bundleID);
        if (wanted)
            candidates.push_back(app);
    }
    return candidates;
}

bool samePlacement(const BarApp& a, const BarApp& b) {
    if (a.bundleID != b.bundleID)
        return false;
    const std::vector<Rect> first = sortedMenuBarFrames(a);
    const std::vector<Rect> second = sortedMenuBarFrames(b);
    if (first.size() != second.size())
        return false;
    for (std::size_t k = 0; k < first.size(); ++k) {
        if (std::abs(first[k].minX() - second[k].minX()) > kPlacementTolerance ||
            std::abs(first[k].width - second[k].width) > kPlacementTolerance)
            return false;
    }
    return true;
}

std::set<std::string> confirmedKeys(const std::vector<BarApp>& candidates,
                                    const std::vector<BarApp>& secondScan, const ShotMap& shots) {
    std::set<std::string> confirmed;
    for (const BarApp& candidate : candidates) {
        auto again = std::find_if(secondScan.begin(), secondScan.end(), [&](const BarApp& app) {
            return app.bundleID == candidate.bundleID;
        });
        if (again == secondScan.end() || !samePlacement(candidate, *again))
            continue;
        auto cut = shots.find(candidate.bundleID);
        const std::size_t pictures = cut == shots.end() ? 0 : cut->second.size();
        // A cut the slicer rejected leaves the list short: that set is incomplete.
        if (pictures == sortedMenuBarFrames(candidate).size())
            confirmed.insert(candidate.bundleID);
    }
    return confirmed;
}

// What the cycle carries from step to step. The snapshot is compared after the first scan and
// again before storing: a change of hiding state in between means the bar is changing under
// the photograph, and the cycle gives up.
struct StatusController::GlyphCycle {
    int attempt = 0;
    std::function<void()> completion;
    std::set<std::string> hiddenNow;
    bool restrictionActive = false;
    std::optional<Screen> toggleScreen;
    std::vector<BarApp> candidates;  // from the first scan
    ShotMap shots;                   // from the capture
};

std::vector<BarApp> StatusController::captureCandidates(const std::vector<BarApp>& apps) {
    return captureCandidatesAmong(apps, hideableKeys(), hiddenNowKeys(), restriction_->isActive());
}

bool StatusController::glyphsNeedRefresh() {
    if (!platform_.screenCaptureAccess.preflight())
        return false;
    const std::vector<BarApp> candidates = captureCandidates(inventory_);
    if (candidates.empty())
        return false;
    return !glyphs_.isFresh(candidates, platform_.dispatch.now());
}

void StatusController::refreshGlyphs(int attempt, std::function<void()> completion) {
    if (!platform_.screenCaptureAccess.preflight() || !platform_.accessibility.isProcessTrusted()) {
        if (attempt == 0) {
            // Nothing started, so the flag belongs to whichever cycle may be running.
            if (completion)
                completion();
        } else {
            endGlyphCycle(completion);
        }
        return;
    }
    if (attempt == 0 && capturing_) {
        if (completion)
            completion();
        return;
    }
    capturing_ = true;

    const StatusBarButton* button = toggleItem_->button();
    GlyphCycle cycle{
        .attempt = attempt,
        .completion = std::move(completion),
        .hiddenNow = hiddenNowKeys(),
        .restrictionActive = restriction_->isActive(),
        .toggleScreen = button ? button->windowScreen() : std::nullopt,
        .candidates = {},
        .shots = {},
    };
    scanForGlyphCycle(std::move(cycle), &StatusController::captureAfterFirstScan);
}

// The scan blocks on other processes: it runs on scanQueue with every other Accessibility
// request, and only its result comes back. A cycle whose controller is gone meanwhile just
// completes.
void StatusController::scanForGlyphCycle(GlyphCycle cycle,
                                         void (StatusController::*next)(GlyphCycle,
                                                                        std::vector<BarApp>)) {
    scanQueue(platform_)->post(
        [&platform = platform_, weak = weak_from_this(), cycle = std::move(cycle), next]() mutable {
            std::vector<BarApp> scan = scanMenuBar(platform);
            platform.dispatch.postMain(
                [weak, cycle = std::move(cycle), scan = std::move(scan), next]() mutable {
                    auto self = weak.lock();
                    if (!self) {
                        if (cycle.completion)
                            cycle.completion();
                        return;
                    }
                    ((*self).*next)(std::move(cycle), std::move(scan));
                });
        });
}

bool StatusController::glyphCycleStateChanged(const GlyphCycle& cycle) {
    return hiddenNowKeys() != cycle.hiddenNow ||
           restriction_->isActive() != cycle.restrictionActive;
}

void StatusController::captureAfterFirstScan(GlyphCycle cycle, std::vector<BarApp> scan) {
    cycle.candidates = captureCandidates(scan);
    if (cycle.candidates.empty() || glyphCycleStateChanged(cycle)) {
        endGlyphCycle(cycle.completion);
        return;
    }
    std::vector<BarApp> candidates = cycle.candidates;
    const std::optional<Screen> toggleScreen = cycle.toggleScreen;
    // The shots come back on the main thread, at once when the permission went away meanwhile.
    // A capture that keeps failing is logged once per cycle, not on each of its attempts.
    const bool logFailure = cycle.attempt == 0;
    captureGlyphs(
        captureServices(platform_), std::move(candidates), toggleScreen,
        [weak = weak_from_this(), cycle = std::move(cycle)](ShotMap shots) mutable {
            auto self = weak.lock();
            if (!self) {
                if (cycle.completion)
                    cycle.completion();
                return;
            }
            cycle.shots = std::move(shots);
            self->scanForGlyphCycle(std::move(cycle), &StatusController::confirmAfterSecondScan);
        },
        logFailure);
}

void StatusController::confirmAfterSecondScan(GlyphCycle cycle, std::vector<BarApp> scan) {
    const std::set<std::string> confirmed = confirmedKeys(cycle.candidates, scan, cycle.shots);
    if (glyphCycleStateChanged(cycle)) {
        endGlyphCycle(cycle.completion);
        return;
    }

    ShotMap keep;
    for (const std::string& key : confirmed)
        keep[key] = std::move(cycle.shots[key]);
    glyphs_.merge(keep, platform_.dispatch.now());

    const auto confirmedCount = std::count_if(
        cycle.candidates.begin(), cycle.candidates.end(),
        [&](const BarApp& candidate) { return confirmed.contains(candidate.bundleID); });
    if (std::size_t(confirmedCount) < cycle.candidates.size() &&
        cycle.attempt < kLastCaptureAttempt) {
        // capturing stays set through the wait, so new requests keep out until the retry ends.
        // A cycle whose controller is gone by then still completes.
        platform_.dispatch.postMainAfter(seconds(kCaptureRetryDelaySeconds),
                                         [weak = weak_from_this(), attempt = cycle.attempt + 1,
                                          completion = std::move(cycle.completion)] {
                                             if (auto self = weak.lock())
                                                 self->refreshGlyphs(attempt, completion);
                                             else if (completion)
                                                 completion();
                                         });
        return;
    }
    noteGlyphCycleOutcome(confirmed, cycle.candidates);
    // The second scan is the newest view of the bar; while hidden it is not the user's.
    if (!isHidden())
        recordInventory(std::move(scan));
    endGlyphCycle(cycle.completion);
}

// A candidate that a cycle could not confirm in all its attempts will fail the same way again
// while its items stay as they are (a picture the slicer rejects, an item that keeps changing
// width, a capture that fails): the periodic refresh does not start a cycle for it again before
// its back-off, doubling while it keeps failing. The back-off is per key, so that one such item
// never keeps another app's new or moved items from being photographed.
void StatusController::noteGlyphCycleOutcome(const std::set<std::string>& confirmed,
                                             const std::vector<BarApp>& candidates) {
    const TimePoint now = platform_.dispatch.now();
    for (const BarApp& candidate : candidates) {
        if (confirmed.contains(candidate.bundleID)) {
            glyphBackoff_.erase(candidate.bundleID);
            continue;
        }
        GlyphBackoff& backoff = glyphBackoff_[candidate.bundleID];
        backoff.seconds = backoff.seconds == 0
                              ? kGlyphBackoffFirstSeconds
                              : std::min(backoff.seconds * 2, kGlyphBackoffLongestSeconds);
        backoff.until = now + seconds(backoff.seconds);
    }
}

// The periodic refresh has just recorded the inventory: a new cycle when a visible candidate
// that is not backing off has no pictures that fit.
void StatusController::refreshPicturesAfterInventory() {
    if (isHidden() || !platform_.screenCaptureAccess.preflight())
        return;
    const std::vector<BarApp> candidates = captureCandidates(inventory_);
    const TimePoint now = platform_.dispatch.now();
    // A key that is no longer a candidate starts afresh when it comes back.
    std::erase_if(glyphBackoff_, [&](const auto& entry) {
        return std::none_of(candidates.begin(), candidates.end(),
                            [&](const BarApp& app) { return app.bundleID == entry.first; });
    });
    const auto backingOff = [&](const BarApp& app) {
        const auto backoff = glyphBackoff_.find(app.bundleID);
        return backoff != glyphBackoff_.end() && now < backoff->second.until;
    };
    // New, moved or resized items of an app that is not backing off are photographed at once.
    // Age alone retakes nothing: the scan runs only when the bar changed (or as the slow safety
    // scan), and pictures of items that stand still are as good as when they were taken; items
    // that come back on the bar are photographed by the show itself.
    const bool due = std::any_of(candidates.begin(), candidates.end(), [&](const BarApp& app) {
        return !backingOff(app) && !glyphs_.matches(app);
    });
    if (due)
        refreshGlyphs(0, {});
}

// Shortly after items come back, their pictures are taken while they are visible.
void StatusController::schedulePictureRefresh(bool afterShowEverything) {
    platform_.dispatch.postMainAfter(
        seconds(kPictureRefreshDelaySeconds),
        weakly(shared_from_this(), [afterShowEverything](StatusController& self) {
            const bool stillVisible = afterShowEverything ? self.showingAll() : !self.isHidden();
            if (stillVisible)
                self.refreshGlyphs(0, {});
        }));
}

void StatusController::endGlyphCycle(const std::function<void()>& completion) {
    capturing_ = false;
    if (completion)
        completion();
}

}  // namespace tuckly
