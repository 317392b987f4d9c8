// What is hidden by itself at launch. Either way the items about to disappear are photographed
// first, so that the second row can show them later.

#include "platform/platform.h"
#include "status/status_controller.h"

namespace tuckly {

void StatusController::applyLaunchPolicy() {
    const KeySets sets = keySetsFrom(settings_->modes());

    if (settings_->defaults().boolForKey(settings_key::kHideOnLaunch)) {
        // A hide, show or show-everything before the first refresh came in decided already.
        if (sets.hideable().empty() || *launchHideDone_)
            return;
        // Hide when the first capture cycle ends or 3 s after now, whichever comes first.
        const auto self = shared_from_this();
        const auto finish = [done = launchHideDone_](StatusController& controller) {
            controller.finishLaunchHide(done);
        };
        platform_.dispatch.postMainAfter(seconds(kLaunchHideFallbackSeconds), weakly(self, finish));
        platform_.dispatch.postMainAfter(seconds(kLaunchPictureDelaySeconds),
                                         weakly(self, [finish](StatusController& controller) {
                                             controller.pictures().refresh(
                                                 0, weakly(controller.shared_from_this(), finish));
                                         }));
        return;
    }

    // Only the always-hidden apps: photographed while still visible, then hidden.
    if (sets.always.empty())
        return;
    pictures_->refresh(0, weakly(shared_from_this(), [](StatusController& controller) {
                           controller.applyRestriction();
                       }));
}

// What the user chose before the launch hide came due stands: a hide, show or show-everything
// in the meantime cancels it.
void StatusController::cancelLaunchHide() {
    *launchHideDone_ = true;
}

void StatusController::finishLaunchHide(const std::shared_ptr<bool>& done) {
    if (*done)
        return;
    *done = true;
    hideItems();
}

}  // namespace tuckly
