// The second row's side of the controller: the row panel, its picture store and the glyph
// refresh cycle. These hooks hold their place in the construction, click and show sequences
// until the row lands; each does what the row does when it has nothing to work with.

#include "platform/platform.h"
#include "status/status_controller.h"

namespace tuckly {

void StatusController::createRow() {}

void StatusController::createGlyphStore() {}

void StatusController::installRowCallbacks() {}

bool StatusController::isRowVisible() const {
    return false;
}

void StatusController::dismissRow() {}

// Until the row exists a right-click is an ordinary click.
bool StatusController::openRowForRightClick() {
    return false;
}

// Without a capture there is nothing to refresh: the cycle ends at once, as it does without
// the Screen Recording or Accessibility permission.
void StatusController::refreshGlyphs(int /*attempt*/, std::function<void()> completion) {
    if (completion)
        completion();
}

// Without pictures to compare, nothing tells that they need renewing.
void StatusController::refreshPicturesAfterInventory() {}

// Shortly after items come back, their pictures are taken while they are visible.
void StatusController::schedulePictureRefresh(bool afterShowEverything) {
    platform_.dispatch.postMainAfter(
        seconds(kPictureRefreshDelaySeconds),
        weakly(shared_from_this(), [afterShowEverything](StatusController& self) {
            const bool stillVisible = afterShowEverything ? self.showingAll_ : !self.isHidden_;
            if (stillVisible)
                self.refreshGlyphs(0, {});
        }));
}

}  // namespace tuckly
