// The picture refresh's steps: guard and snapshot (main) -> first scan (scanQueue) -> check
// and capture (main, then the capture's background task) -> second scan (scanQueue) ->
// confirm, store, retry or end (main). Only values cross between threads; every decision and
// every write is on main.

#include "status/picture_refresh.h"

#include <algorithm>
#include <utility>

#include "menubar/menu_bar_restriction.h"
#include "menubar/menu_bar_scanner.h"
#include "platform/cancelable_task.h"
#include "platform/platform.h"
#include "row/menu_bar_capture.h"
#include "status/glyph_refresh.h"

namespace tuckly {

// What the cycle carries from step to step. The snapshot is compared after the first scan and
// again before storing: a change of hiding state in between means the bar is changing under
// the photograph, and the cycle gives up.
struct PictureRefresh::Cycle {
    int attempt = 0;
    std::function<void()> completion;
    std::set<std::string> hiddenNow;
    bool restrictionActive = false;
    std::optional<Screen> toggleScreen;
    std::vector<BarApp> candidates;  // from the first scan
    ShotMap shots;                   // from the capture
};

std::shared_ptr<PictureRefresh> PictureRefresh::create(Platform& platform, Link link) {
    return std::make_shared<PictureRefresh>(platform, std::move(link));
}

PictureRefresh::PictureRefresh(Platform& platform, Link link)
    : platform_(platform), link_(std::move(link)) {}

std::vector<BarApp> PictureRefresh::candidates(const std::vector<BarApp>& apps) const {
    return captureCandidatesAmong(apps, link_.hideableKeys(), link_.hiddenNowKeys(),
                                  link_.restriction.isActive());
}

bool PictureRefresh::needsRefresh() const {
    if (!platform_.screenCaptureAccess.preflight())
        return false;
    const std::vector<BarApp> wanted = candidates(link_.inventory);
    if (wanted.empty())
        return false;
    return !store_.isFresh(wanted, platform_.dispatch.now());
}

void PictureRefresh::refresh(int attempt, std::function<void()> completion) {
    if (!platform_.screenCaptureAccess.preflight() || !platform_.accessibility.isProcessTrusted()) {
        if (attempt == 0) {
            // Nothing started, so the flag belongs to whichever cycle may be running.
            if (completion)
                completion();
        } else {
            endCycle(completion);
        }
        return;
    }
    if (attempt == 0 && capturing_) {
        if (completion)
            completion();
        return;
    }
    capturing_ = true;

    Cycle cycle{
        .attempt = attempt,
        .completion = std::move(completion),
        .hiddenNow = link_.hiddenNowKeys(),
        .restrictionActive = link_.restriction.isActive(),
        .toggleScreen = link_.toggleScreen(),
        .candidates = {},
        .shots = {},
    };
    scan(std::move(cycle), &PictureRefresh::captureAfterFirstScan);
}

// The scan blocks on other processes: it runs on scanQueue with every other Accessibility
// request, and only its result comes back. A cycle whose refresh is gone meanwhile just
// completes.
void PictureRefresh::scan(Cycle cycle, Step next) {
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

bool PictureRefresh::hidingChangedDuring(const Cycle& cycle) const {
    return link_.hiddenNowKeys() != cycle.hiddenNow ||
           link_.restriction.isActive() != cycle.restrictionActive;
}

void PictureRefresh::captureAfterFirstScan(Cycle cycle, std::vector<BarApp> scan) {
    cycle.candidates = candidates(scan);
    if (cycle.candidates.empty() || hidingChangedDuring(cycle)) {
        endCycle(cycle.completion);
        return;
    }
    std::vector<BarApp> photographed = cycle.candidates;
    const std::optional<Screen> toggleScreen = cycle.toggleScreen;
    // The shots come back on the main thread, at once when the permission went away meanwhile.
    // A capture that keeps failing is logged once per cycle, not on each of its attempts.
    const bool logFailure = cycle.attempt == 0;
    captureGlyphs(
        captureServices(platform_), std::move(photographed), toggleScreen,
        [weak = weak_from_this(), cycle = std::move(cycle)](ShotMap shots) mutable {
            auto self = weak.lock();
            if (!self) {
                if (cycle.completion)
                    cycle.completion();
                return;
            }
            cycle.shots = std::move(shots);
            self->scan(std::move(cycle), &PictureRefresh::confirmAfterSecondScan);
        },
        logFailure);
}

void PictureRefresh::confirmAfterSecondScan(Cycle cycle, std::vector<BarApp> scan) {
    const std::set<std::string> confirmed = confirmedKeys(cycle.candidates, scan, cycle.shots);
    if (hidingChangedDuring(cycle)) {
        endCycle(cycle.completion);
        return;
    }

    ShotMap keep;
    for (const std::string& key : confirmed)
        keep[key] = std::move(cycle.shots[key]);
    store_.merge(keep, platform_.dispatch.now());

    const auto confirmedCount = std::count_if(
        cycle.candidates.begin(), cycle.candidates.end(),
        [&](const BarApp& candidate) { return confirmed.contains(candidate.bundleID); });
    if (std::size_t(confirmedCount) < cycle.candidates.size() && cycle.attempt < kLastAttempt) {
        // capturing stays set through the wait, so new requests keep out until the retry ends.
        // A cycle whose refresh is gone by then still completes.
        platform_.dispatch.postMainAfter(seconds(kRetryDelaySeconds),
                                         [weak = weak_from_this(), attempt = cycle.attempt + 1,
                                          completion = std::move(cycle.completion)] {
                                             if (auto self = weak.lock())
                                                 self->refresh(attempt, completion);
                                             else if (completion)
                                                 completion();
                                         });
        return;
    }
    noteOutcome(confirmed, cycle.candidates);
    // The second scan is the newest view of the bar; while hidden it is not the user's.
    if (!toggleSaysHidden(link_.model))
        link_.recordScan(std::move(scan));
    endCycle(cycle.completion);
}

// A candidate that a cycle could not confirm in all its attempts will fail the same way again
// while its items stay as they are (a picture the slicer rejects, an item that keeps changing
// width, a capture that fails): the periodic refresh does not start a cycle for it again before
// its back-off, doubling while it keeps failing. The back-off is per key, so that one such item
// never keeps another app's new or moved items from being photographed.
void PictureRefresh::noteOutcome(const std::set<std::string>& confirmed,
                                 const std::vector<BarApp>& photographed) {
    const TimePoint now = platform_.dispatch.now();
    for (const BarApp& candidate : photographed) {
        if (confirmed.contains(candidate.bundleID)) {
            backoff_.erase(candidate.bundleID);
            continue;
        }
        Backoff& backoff = backoff_[candidate.bundleID];
        backoff.seconds = backoff.seconds == 0
                              ? kBackoffFirstSeconds
                              : std::min(backoff.seconds * 2, kBackoffLongestSeconds);
        backoff.until = now + seconds(backoff.seconds);
    }
}

void PictureRefresh::refreshIfDue() {
    if (toggleSaysHidden(link_.model) || !platform_.screenCaptureAccess.preflight())
        return;
    const std::vector<BarApp> wanted = candidates(link_.inventory);
    const TimePoint now = platform_.dispatch.now();
    // A key that is no longer a candidate starts afresh when it comes back.
    std::erase_if(backoff_, [&](const auto& entry) {
        return std::none_of(wanted.begin(), wanted.end(),
                            [&](const BarApp& app) { return app.bundleID == entry.first; });
    });
    const auto backingOff = [&](const BarApp& app) {
        const auto backoff = backoff_.find(app.bundleID);
        return backoff != backoff_.end() && now < backoff->second.until;
    };
    // New, moved or resized items of an app that is not backing off are photographed at once.
    // Age alone retakes nothing: the scan runs only when the bar changed (or as the slow safety
    // scan), and pictures of items that stand still are as good as when they were taken; items
    // that come back on the bar are photographed by the show itself.
    const bool due = std::any_of(wanted.begin(), wanted.end(), [&](const BarApp& app) {
        return !backingOff(app) && !store_.matches(app);
    });
    if (due)
        refresh(0, {});
}

void PictureRefresh::refreshAfterShowing(bool afterShowEverything) {
    platform_.dispatch.postMainAfter(
        seconds(kDelayAfterShowSeconds),
        weakly(shared_from_this(), [afterShowEverything](PictureRefresh& self) {
            const bool stillVisible = afterShowEverything ? showsEverything(self.link_.model)
                                                          : !toggleSaysHidden(self.link_.model);
            if (stillVisible)
                self.refresh(0, {});
        }));
}

void PictureRefresh::endCycle(const std::function<void()>& completion) {
    capturing_ = false;
    if (completion)
        completion();
}

}  // namespace tuckly
