// The hiding model's owner side: the checks before hiding, the operations that feed the model
// its events, and the effects of its transitions run through the ports.

#include "app/install_location.h"
#include "platform/platform.h"
#include "status/status_controller.h"

namespace tuckly {

void StatusController::dispatch(const HidingEvent& event) {
    HidingTransition next = transition(model_, event);
    model_ = std::move(next.model);
    runEffects(next.effects);
    // The clock lift's monitor follows what hiding does now.
    if (clockLift_)
        clockLift_->follow();
}

// An effect may run the next event before the rest of its list (a refusal answers at once when
// the configuration cannot be made): what comes after reads the value as it is by then.
void StatusController::runEffects(const HidingEffects& effects) {
    if (effects.cancelLaunchHide)
        launchPolicy_->cancel();
    if (effects.endReveal)
        reveal_->drop();
    if (effects.cancelClockLeave && clockLift_)
        clockLift_->cancelLeave();
    if (effects.cancelReapply)
        reapplyWork_.cancel();
    if (effects.autoHide == AutoHideEffect::stop)
        stopAutoHide();
    if (effects.dismissRow)
        row_->dismiss();
    if (effects.restriction == RestrictionEffect::apply)
        requestRestriction();
    else if (effects.restriction == RestrictionEffect::drop)
        restriction_->invalidate();
    if (effects.updateIcon)
        updateIcon();
    if (effects.autoHide == AutoHideEffect::restart)
        scheduleAutoHide();
    if (effects.pictures != PictureEffect::none)
        pictures_->refreshAfterShowing(effects.pictures == PictureEffect::afterShowEverything);
    if (effects.alertRefusal)
        alertRefusal();
}

std::set<std::string> StatusController::hideableKeys() {
    return keySetsFrom(settings_->modes()).hideable();
}

std::set<std::string> StatusController::hiddenNowKeys() {
    return hiddenNowSet(settings_->modes(), allowListState(model_), restriction_->isActive());
}

std::vector<std::string> StatusController::runningBundleIdentifiers() {
    std::vector<std::string> identifiers;
    for (const auto& app : platform_.workspace.runningApplications()) {
        if (app.bundleIdentifier)
            identifiers.push_back(*app.bundleIdentifier);
    }
    return identifiers;
}

// Whatever asked for it, this decides the bar now: a clock lift in progress is over, and the
// next rest on the clock lifts again.
void StatusController::applyRestriction() {
    dispatch({HidingEventKind::reapply});
}

void StatusController::requestRestriction() {
    if (showsEverything(model_) || model_.liftedForClock) {
        restriction_->invalidate();
        return;
    }
    // Not every path here passes canHide first (the settings notification does not). Outside
    // /Applications, or without an identifier to allow, the system would take the toggle itself
    // off the bar, so nothing is hidden.
    if (!isInApplicationsFolder(platform_.bundle) || ownBundleID_.empty()) {
        restriction_->invalidate();
        return;
    }
    const auto request = restrictionRequest(
        settings_->modes(), allowListState(model_), runningBundleIdentifiers(), ownBundleID_,
        keysOutsideAllowList(platform_.workspace.runningApplications()));
    if (!request) {
        restriction_->invalidate();
        return;
    }
    restriction_->activate(request->allowedBundleIdentifiers, request->hiddenSystemItemCodes,
                           weakly(shared_from_this(), [](StatusController& self, bool success) {
                               self.handleActivationResult(success);
                           }));
}

// A refusal puts everything on the bar (hiding_model.cpp), from where a click hides again.
void StatusController::handleActivationResult(bool success) {
    if (!success)
        dispatch({HidingEventKind::refused});
    else if (clockLift_)
        clockLift_->follow();  // the restriction is in force now
}

void StatusController::alertRefusal() {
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
    if (isStopping())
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
    if (ownBundleID_.empty()) {
        showAlert(text("Hiding is unavailable"),
                  text("This copy of Tuckly has no bundle identifier, so macOS could not keep "
                       "its own icon in the menu bar while hiding. Reinstall Tuckly."));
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
    if (canHide())
        dispatch({HidingEventKind::hide});
}

void StatusController::showItems() {
    dispatch({HidingEventKind::show});
}

bool StatusController::canEverHide() {
    return !isStopping() && restriction_->isAvailable() && !ownBundleID_.empty() &&
           isInApplicationsFolder(platform_.bundle);
}

void StatusController::showEverything() {
    if (canEverHide())
        dispatch({HidingEventKind::showEverything});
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
