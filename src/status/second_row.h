#pragma once

// The second row: the panel with pictures of the hidden items under the toggle, opening it, and
// what its buttons ask for. It owns the panel and reads the hiding model; it changes nothing
// itself: a button, a pick or the open that needs a hide first goes to the owner through the
// Link, whose model decides.
//
// Main thread only. The open that waits for the hide holds the row weakly, and goes when the row
// is closed or opened meanwhile.

#include <functional>
#include <memory>
#include <vector>

#include "menubar/item_model.h"
#include "platform/cancelable_task.h"
#include "row/glyph_store.h"
#include "row/row_entry.h"
#include "row/row_panel.h"
#include "status/hiding_model.h"

namespace tuckly {

struct Platform;
class StatusBarButton;

// A click on a picture presses the item of the picture's index, so the pictures are worth
// showing only while each one still sits where that item is: same left edge and width, within
// a point, as the app's menu-bar frame of its index (frames sorted by left edge).
bool shotsInPlace(const std::vector<GlyphShot>& shots, const BarApp& app);

// One entry per stored picture of each app (the app's pictures in their stored order), or one
// entry without a picture for an app the store has none of or none in place, placed at the left
// edge of its first listed frame (-1 when it has none). Sorted by that position, stably: the items
// in their menu-bar order, left to right, as far as positions are known, and those without any
// first.
std::vector<RowEntry> rowEntries(const std::vector<BarApp>& apps, const GlyphStore& store);

class SecondRow : public std::enable_shared_from_this<SecondRow> {
  public:
    // From the Shown state the row opens this long after the hide, once the items are gone.
    static constexpr double kOpenDelaySeconds = 0.2;

    // What the row may see of its owner and ask of it. The references outlive the row: the
    // owner holds them and the row.
    struct Link {
        const HidingModel& model;
        const GlyphStore& pictures;
        // The apps the user hides, with the frames where their items were last seen.
        std::function<std::vector<BarApp>()> hiddenApps;
        // The toggle's button, under which the row opens; none while the toggle has no window.
        std::function<StatusBarButton*()> toggleButton;
        std::function<bool()> canHide;
        std::function<void()> hide;
        std::function<void()> show;
        std::function<void()> showEverything;
        std::function<void()> openSettings;
        std::function<void(const BarApp& app, int index)> pick;
    };

    static std::shared_ptr<SecondRow> create(Platform& platform, Link link);
    SecondRow(Platform& platform, Link link);

    SecondRow(const SecondRow&) = delete;
    SecondRow& operator=(const SecondRow&) = delete;

    // Shows the row under the toggle: the hidden items with their pictures, or only the control
    // buttons while everything is shown. With nothing hidden it shows the items instead. Opened
    // from the keyboard (the toggle pressed with a key, or a shortcut), the row takes the keys
    // with its search field focused.
    void open(RowOpening opening = RowOpening::pointer);
    // The right-click's road to the row, also taken from the keyboard: from the Shown state it
    // hides first (when hiding can be applied) and opens the row once the items are gone.
    void openAfterHiding(RowOpening opening);
    bool isVisible() const { return panel_->isVisible(); }
    // Closes the row, and drops an open still waiting for its hide: whatever came since (a show,
    // everything shown, the row opened another way) was asked for later.
    void dismiss();
    const RowPanel& panel() const { return *panel_; }

  private:
    // The panel closes itself before any of these run.
    void installCallbacks();

    Platform& platform_;
    Link link_;
    std::shared_ptr<RowPanel> panel_;
    CancelableTask openAfterHide_;
};

}  // namespace tuckly
