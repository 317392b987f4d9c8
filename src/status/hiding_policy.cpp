// The hiding state and the operations that change it. States, from (showingAll, isHidden):
// Shown (false, false): the always set is hidden; Hidden (false, true): the toggled set too;
// Everything shown (true, false): no restriction at all. Every action that sets one flag
// clears the other.

#include "app/install_location.h"
#include "platform/platform.h"
#include "status/status_controller.h"

namespace tuckly {

HidingState StatusController::hidingState() const {
    return {
        .showingAll = showingAll_, .isHidden = isHidden_, .temporarilyShown = temporarilyShown_};
}

std::set<std::string> StatusController::hideableKeys() {
    return keySetsFrom(settings_->modes()).hideable();
}

std::set<std::string> StatusController::hiddenNowKeys() {
    return hiddenNowSet(settings_->modes(), hidingState(), restriction_->isActive());
}

std::vector<std::string> StatusController::runningBundleIdentifiers() {
    std::vector<std::string> identifiers;
    for (const auto& app : platform_.workspace.runningApplications()) {
        if (app.bundleIdentifier)
            identifiers.push_back(*app.bundleIdentifier);
    }
    return identifiers;
}

void StatusController::applyRestriction() {
    // Whatever asked for it, this decides the bar now: a clock lift in progress is over, and the
    // next rest on the clock lifts again.
    clockLeaveWork_.cancel();
    liftedForClock_ = false;
    if (showingAll_ || stopping_) {
        restriction_->invalidate();
        return;
    }
    // Not every path here passes canHide first (the settings notification does not). Outside
    // /Applications the system would take the toggle itself off the bar, so nothing is hidden.
    if (!isInApplicationsFolder(platform_.bundle)) {
        restriction_->invalidate();
        return;
    }
    const auto request = restrictionRequest(settings_->modes(), hidingState(),
                                            runningBundleIdentifiers(), ownBundleID_);
    if (!request) {
        restriction_->invalidate();
        return;
    }
    restriction_->activate(request->allowedBundleIdentifiers, request->hiddenSystemItemCodes,
                           weakly(shared_from_this(), [](StatusController& self, bool success) {
                               self.handleActivationResult(success);
                           }));
}

// A refusal leaves whatever assertion was in force before, which no longer matches what the
// user asked for. Dropping it puts everything on the bar, so the controller says exactly that:
// everything shown, from where a click hides again.
void StatusController::handleActivationResult(bool success) {
    if (success)
        return;
    restriction_->invalidate();
    endReveal(/*reapply=*/false);
    clockLeaveWork_.cancel();
    liftedForClock_ = false;
    reapplyWork_.cancel();
    stopAutoHide();
    dismissRow();
    showingAll_ = true;
    isHidden_ = false;
    updateIcon();
    // Refusals that arrive while the alert is open belong to the same failure.
    if (refusalAlertOpen_)
        return;
    refusalAlertOpen_ = true;
    showAlert(text("Couldn't hide items"),
              text("macOS refused to hide the menu bar items. Your macOS version may not be "
                   "supported."));
    refusalAlertOpen_ = false;
}

bool StatusController::canHide() {
    if (stopping_)
        return false;  // uninstalling: the app quits with everything shown
    if (!isInApplicationsFolder(platform_.bundle)) {
        offerMove();
        return false;
    }
    if (!restriction_->isAvailable()) {
        showAlert(text("Hiding is unavailable"),
                  text("This macOS version doesn't provide the feature Tuckly needs."));
        return false;
    }
    if (hideableKeys().empty()) {
        showAlert(text("Nothing to hide yet"), text("Choose which icons to hide in Settings."));
        onShowSettings();
        return false;
    }
    return true;
}

void StatusController::stopAutoHide() {
    if (autoHideTimer_) {
        autoHideTimer_->invalidate();
        autoHideTimer_.reset();
    }
}

void StatusController::hideItems() {
    if (!canHide())
        return;
    cancelLaunchHide();
    // A reveal in progress is not ended: the revealed app stays allowed until it ends.
    stopAutoHide();
    dismissRow();
    showingAll_ = false;
    isHidden_ = true;
    updateIcon();
    applyRestriction();
}

void StatusController::showItems() {
    if (stopping_)
        return;
    cancelLaunchHide();
    endReveal(/*reapply=*/false);
    stopAutoHide();
    dismissRow();
    reapplyWork_.cancel();
    showingAll_ = false;
    isHidden_ = false;
    applyRestriction();  // the always set stays hidden
    updateIcon();
    scheduleAutoHide();
    schedulePictureRefresh(/*afterShowEverything=*/false);
}

bool StatusController::canEverHide() {
    return !stopping_ && restriction_->isAvailable() && isInApplicationsFolder(platform_.bundle);
}

void StatusController::showEverything() {
    if (!canEverHide())
        return;
    cancelLaunchHide();
    endReveal(/*reapply=*/false);
    stopAutoHide();
    dismissRow();
    reapplyWork_.cancel();
    showingAll_ = true;
    isHidden_ = false;
    restriction_->invalidate();
    updateIcon();
    schedulePictureRefresh(/*afterShowEverything=*/true);
}

void StatusController::showAlert(const std::string& message, const std::string& informative) {
    platform_.application.activateIgnoringOtherApps();
    platform_.alerts.runModal({
        .messageText = message,
        .informativeText = informative,
        .buttons = {text("OK")},
        .destructiveButton = std::nullopt,
    });
}

}  // namespace tuckly
