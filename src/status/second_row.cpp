// The second row's side of the controller: the row panel and its picture store, opening the
// row on a right-click, and the row's callbacks.

#include "status/second_row.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "row/menu_bar_frames.h"
#include "status/glyph_refresh.h"
#include "status/status_controller.h"

namespace tuckly {

bool shotsInPlace(const std::vector<GlyphShot>& shots, const BarApp& app) {
    const std::vector<Rect> frames = sortedMenuBarFrames(app);
    return std::all_of(shots.begin(), shots.end(), [&](const GlyphShot& shot) {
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
        if (shots && !shots->empty() && shotsInPlace(*shots, app)) {
            for (const GlyphShot& shot : *shots)
                entries.push_back(
                    {.app = app, .index = shot.index, .image = shot.image, .x = shot.x});
        } else {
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

void StatusController::createRow() {
    row_ = RowPanel::create({
        .host = platform_.panelHost,
        .eventMonitors = platform_.eventMonitors,
        .textMetrics = platform_.textMetrics,
        .images = platform_.images,
        .localization = platform_.localization,
    });
}

void StatusController::createPictureRefresh() {
    pictures_ = PictureRefresh::create(
        platform_,
        {.model = model_,
         .restriction = *restriction_,
         .inventory = inventory_,
         // The controller owns the refresh and outlives it: plain references will do.
         .hideableKeys = [this] { return hideableKeys(); },
         .hiddenNowKeys = [this] { return hiddenNowKeys(); },
         .toggleScreen = [this]() -> std::optional<Screen> {
             const StatusBarButton* button = toggleItem_->button();
             return button ? button->windowScreen() : std::nullopt;
         },
         .recordScan = [this](std::vector<BarApp> scan) { recordInventory(std::move(scan)); }});
}

// The panel closes itself before any of these run.
void StatusController::installRowCallbacks() {
    row_->onShowAll = weakly(shared_from_this(), [](StatusController& self) {
        // Back to hiding is a hide like any other, with its check and its explanations.
        if (self.showingAll())
            self.hideItems();
        else
            self.showEverything();
    });
    row_->onSettings =
        weakly(shared_from_this(), [](StatusController& self) { self.onShowSettings(); });
    row_->onQuit = [&application = platform_.application] { application.terminate(); };
    row_->onPick = weakly(shared_from_this(), [](StatusController& self, const BarApp& app,
                                                 int index) { self.pickItem(app, index); });
}

bool StatusController::isRowVisible() const {
    return row_->isVisible();
}

void StatusController::dismissRow() {
    row_->dismiss();
}

void StatusController::openRow(RowOpening opening) {
    StatusBarButton* button = toggleItem_->button();
    if (!button)
        return;
    const std::optional<ScreenRect> anchor = button->windowFrame();
    const std::optional<Screen> screen = button->windowScreen();
    if (!anchor || !screen)
        return;

    std::vector<BarApp> source;
    if (showingAll()) {
        row_->allShown = true;
    } else {
        source = hiddenApps();
        if (source.empty()) {
            // Nothing is hidden to show in the row: the click shows the items instead.
            showItems();
            return;
        }
        row_->allShown = false;
    }
    row_->show(rowEntries(source, pictures_->store()), screen->frame, *anchor, opening);
}

// From the Shown state the row opens once the hidden items are gone from the bar, so that what
// it lists is what the click took away.
void StatusController::openRowAfterHiding(RowOpening opening) {
    if (isHidden() || showingAll()) {
        openRow(opening);
        return;
    }
    if (!canHide())
        return;
    hideItems();
    platform_.dispatch.postMainAfter(seconds(kRowOpenDelaySeconds),
                                     weakly(shared_from_this(), [opening](StatusController& self) {
                                         if (self.isHidden())
                                             self.openRow(opening);
                                     }));
}

}  // namespace tuckly
