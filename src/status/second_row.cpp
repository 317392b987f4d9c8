/*
 * Turns the hidden apps and their stored pictures into a sorted list of entries, and opens the
 * panel with that list under the toggle's button. An opening reads the hiding state first, then
 * collects the apps, pairs each with its pictures by key, and hands the result to the panel.
 * Requests from the panel's buttons go back out through the link's callbacks. A single delayed
 * task is shared by opening and closing, so either one drops an open that is still waiting.
 */
#include "status/second_row.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "row/menu_bar_frames.h"
#include "status/glyph_refresh.h"

namespace tuckly {

bool shotsInPlace(const std::vector<GlyphShot>& shots, const BarApp& app) {
    const std::vector<Rect> frames = sortedMenuBarFrames(app);
    // An empty list passes here, so the caller has to test for emptiness itself.
    return std::all_of(shots.begin(), shots.end(), [&](const GlyphShot& shot) {
        // The negative test comes first because the cast would turn -1 into a huge index. With
        // three frames, index 3 is refused, as when an item has left the bar.
        if (shot.index < 0 || std::size_t(shot.index) >= frames.size())
            return false;
        const Rect& frame = frames[std::size_t(shot.index)];
        return std::abs(frame.minX() - shot.x) <= kPlacementTolerance &&
               std::abs(frame.width - shot.width) <= kPlacementTolerance;
    });
}

std::vector<RowEntry> rowEntries(const std::vector<BarApp>& apps, const GlyphStore& store) {
    // Pictures are kept by key: apps that share one are shown by name, never with pictures
    // that may be the other's.
    const std::set<std::string> shared = duplicatedKeys(apps);
    std::vector<RowEntry> entries;
    for (const BarApp& app : apps) {
        const std::vector<GlyphShot>* shots =
            shared.contains(app.bundleID) ? nullptr : store.shotsFor(app.bundleID);
        // One misplaced picture drops the whole set, and the app falls back to a single entry
        // without a picture.
        if (shots && !shots->empty() && shotsInPlace(*shots, app)) {
            for (const GlyphShot& shot : *shots)
                entries.push_back(
                    {.app = app, .index = shot.index, .image = shot.image, .x = shot.x});
        } else {
            // A frame that is not finite also gives -1: a NaN position would break the ordering
            // that the sort below relies on.
            const double x = app.frames.empty() || !isFiniteFrame(app.frames.front())
                                 ? -1
                                 : app.frames.front().minX();
            entries.push_back({.app = app, .index = 0, .image = std::nullopt, .x = x});
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const RowEntry& a, const RowEntry& b) { return a.x < b.x; });
    return entries;
}

std::shared_ptr<SecondRow> SecondRow::create(Platform& platform, Link link) {
    auto row = std::make_shared<SecondRow>(platform, std::move(link));
    // Runs after make_shared because shared_from_this needs an existing shared owner, which the
    // constructor does not have yet.
    row->installCallbacks();
    return row;
}

SecondRow::SecondRow(Platform& platform, Link link)
    : platform_(platform),
      link_(std::move(link)),
      panel_(RowPanel::create({
          .host = platform.panelHost,
          .eventMonitors = platform.eventMonitors,
          .textMetrics = platform.textMetrics,
          .images = platform.images,
          .localization = platform.localization,
      })) {}

void SecondRow::installCallbacks() {
    panel_->onShowAll = weakly(shared_from_this(), [](SecondRow& self) {
        // Back to hiding is a hide like any other, with its check and its explanations.
        if (showsEverything(self.link_.model))
            self.link_.hide();
        else
            self.link_.showEverything();
    });
    panel_->onSettings =
        weakly(shared_from_this(), [](SecondRow& self) { self.link_.openSettings(); });
    panel_->onQuit = [&application = platform_.application] { application.terminate(); };
    panel_->onPick = weakly(shared_from_this(), [](SecondRow& self, const BarApp& app, int index) {
        self.link_.pick(app, index);
    });
}

void SecondRow::dismiss() {
    openAfterHide_.cancel();
    panel_->dismiss();
}

void SecondRow::open(RowOpening opening) {
    openAfterHide_.cancel();
    StatusBarButton* button = link_.toggleButton();
    if (!button)
        return;
    const std::optional<ScreenRect> anchor = button->windowFrame();
    const std::optional<Screen> screen = button->windowScreen();
    // Leaves before the state is read, so without a place for the panel the fallback to showing
    // the items does not run either.
    if (!anchor || !screen)
        return;

    std::vector<BarApp> source;
    if (showsEverything(link_.model)) {
        panel_->allShown = true;
    } else {
        source = link_.hiddenApps();
        if (source.empty()) {
            // Nothing is hidden to show in the row: the click shows the items instead.
            link_.show();
            return;
        }
        panel_->allShown = false;
    }
    // While everything is shown, source is still empty here, so the panel gets no entries.
    panel_->show(rowEntries(source, link_.pictures), screen->frame, *anchor, opening);
}

// From the Shown state the row opens once the hidden items are gone from the bar, so that what
// it lists is what the click took away.
void SecondRow::openAfterHiding(RowOpening opening) {
    if (toggleSaysHidden(link_.model) || showsEverything(link_.model)) {
        open(opening);
        return;
    }
    if (!link_.canHide())
        return;
    link_.hide();
    // Stored only after hide() returns: a dismiss during the hide would cancel a task stored
    // earlier.
    openAfterHide_ =
        CancelableTask::postMainAfter(platform_.dispatch, seconds(kOpenDelaySeconds),
                                      weakly(shared_from_this(), [opening](SecondRow& self) {
                                          // The state is read again after the 0.2 s, since the
                                          // hide may not have taken effect or may have been undone
                                          // meanwhile.
                                          if (toggleSaysHidden(self.link_.model))
                                              self.open(opening);
                                      }));
}

}  // namespace tuckly
