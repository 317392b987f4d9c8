#include "status/status_controller.h"

#include "app/install_location.h"
#include "platform/platform.h"
#include "status/toggle_position_guard.h"

namespace tuckly {

std::shared_ptr<StatusController> StatusController::create(Platform& platform) {
    auto controller = std::make_shared<StatusController>(ConstructionKey{}, platform);
    controller->finishConstruction();
    return controller;
}

// Construction steps 1 to 9; the steps that hand out weak references to the controller follow
// in finishConstruction, once the shared owner exists.
StatusController::StatusController(ConstructionKey, Platform& platform) : platform_(platform) {
    // 1. Seed the toggle's stored position before the status item exists.
    guardTogglePosition(platform_.userDefaults);
    // 2. The toggle.
    toggleItem_ = platform_.statusBar.statusItemWithLength(StatusBar::kSquareItemLength);
    // 3. The restriction (loads the private framework).
    restriction_ = MenuBarRestriction::create(platform_.objcRuntime, platform_.dispatch);
    // 4. The settings store: its first use registers the defaults and migrates the older form.
    settings_ = Settings::shared(platform_);
    // 6. The picture store (the row that shows the pictures comes with its callbacks, step 11).
    createPictureRefresh();
    // 7. The own bundle identifier.
    ownBundleID_ = platform_.bundle.bundleIdentifier().value_or("");
    // 8, 9. The remaining fields have their initial values from their declarations.
}

void StatusController::finishConstruction() {
    // First: a person's decision before the first refresh settles the launch hide, and a pick
    // may come as soon as the row's callbacks are in.
    createLaunchPolicy();
    createTemporaryReveal();
    // 10. The toggle's autosave name, target, action, mask and label.
    configureToggle();
    // 5, 11. The second row, with its callbacks.
    createSecondRow();
    // 12. The icon for the initial (Shown) state.
    updateIcon();
    // 13. The running-applications observation.
    observeRunningApplications();
    // 14. The settings notification, from any object.
    settingsObservation_ = platform_.notificationCenter.addObserver(
        kSettingsDidChange, weakly(shared_from_this(), [](StatusController& self, const void*) {
            self.settingsChanged();
        }));
    // 15. The clock lift; its global mouse-moved monitor comes once hiding is in force.
    createClockLift();
}

StatusController::~StatusController() {
    // The run loop keeps scheduled timers alive; stop them so nothing fires for a dead owner.
    if (autoHideTimer_)
        autoHideTimer_->invalidate();
    if (refreshTimer_)
        refreshTimer_->invalidate();
    reapplyWork_.cancel();
    if (row_)
        row_->dismiss();  // also removes its outside-click monitor
}

void StatusController::start() {
    // An open Settings window follows the bar also where nothing can be hidden.
    startRefreshTimer();
    // 1. Outside /Applications nothing can be hidden: offer the move and go no further.
    if (!isInApplicationsFolder(platform_.bundle)) {
        platform_.dispatch.postMainAfter(seconds(kMovePromptDelaySeconds),
                                         weakly(shared_from_this(), [](StatusController& self) {
                                             // A click may have offered the move already; the
                                             // answer stands until the person asks again.
                                             if (!self.moveOffered_)
                                                 self.offerMove();
                                         }));
        return;
    }
    // 2. Without the framework, or without an identifier the allow-list could keep the toggle
    // by, there is nothing to start; a hide request will say why.
    if (!restriction_->isAvailable() || ownBundleID_.empty())
        return;
    // 3. Ask once; the capture steps check the permission again each time.
    if (!platform_.screenCaptureAccess.preflight())
        platform_.screenCaptureAccess.request();
    // 4, 5. Keep the inventory current, and once the first refresh is in, hide what the
    // settings ask to hide at launch.
    refreshInventory(
        weakly(shared_from_this(), [](StatusController& self) { self.launchPolicy_->apply(); }));
}

// The prompt is modal, and its loop keeps delivering work: the delayed prompt of the launch and
// one from a click could otherwise open one over the other.
void StatusController::offerMove() {
    if (movePromptOpen_)
        return;
    movePromptOpen_ = true;
    moveOffered_ = true;
    offerMoveToApplications(platform_);
    movePromptOpen_ = false;
}

void StatusController::enterStoppingState() {
    dispatch({HidingEventKind::stop});
    if (refreshTimer_) {
        refreshTimer_->invalidate();
        refreshTimer_.reset();
    }
    clockLift_->stop();
    settingsObservation_.reset();
    runningObservation_.reset();
}

void StatusController::createClockLift() {
    clockLift_ = ClockLift::create(
        platform_,
        {.model = model_,
         .restriction = *restriction_,
         .report = weakly(shared_from_this(), [](StatusController& self, bool onClock) {
             self.dispatch({onClock ? HidingEventKind::clockLifted : HidingEventKind::clockLeft});
         })});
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

void StatusController::createSecondRow() {
    row_ = SecondRow::create(
        platform_,
        {.model = model_,
         .pictures = pictures_->store(),
         // The controller owns the row and outlives it: plain references will do for reads.
         .hiddenApps = [this] { return hiddenApps(); },
         .toggleButton = [this] { return toggleItem_->button(); },
         .canHide = [this] { return canHide(); },
         .hide = weakly(shared_from_this(), [](StatusController& self) { self.hideItems(); }),
         .show = weakly(shared_from_this(), [](StatusController& self) { self.showItems(); }),
         .showEverything =
             weakly(shared_from_this(), [](StatusController& self) { self.showEverything(); }),
         .openSettings =
             weakly(shared_from_this(), [](StatusController& self) { self.onShowSettings(); }),
         .pick = weakly(shared_from_this(), [](StatusController& self, const BarApp& app,
                                               int index) { self.pickItem(app, index); })});
}

void StatusController::createLaunchPolicy() {
    launchPolicy_ = LaunchPolicy::create(
        platform_,
        {.settings = *settings_,
         .pictures = *pictures_,
         .hide = weakly(shared_from_this(), [](StatusController& self) { self.hideItems(); }),
         .applyRestriction =
             weakly(shared_from_this(), [](StatusController& self) { self.applyRestriction(); })});
}

void StatusController::createTemporaryReveal() {
    reveal_ = TemporaryReveal::create(
        platform_, {.model = model_,
                    .restriction = *restriction_,
                    .began = weakly(shared_from_this(),
                                    [](StatusController& self, const std::string& key) {
                                        self.dispatch({HidingEventKind::revealBegan, key});
                                    }),
                    .ended = weakly(shared_from_this(), [](StatusController& self, bool reapply) {
                        self.dispatch({HidingEventKind::revealEnded, std::nullopt, reapply});
                    })});
}

void StatusController::pickItem(const BarApp& app, int index) {
    if (!isStopping())
        reveal_->pick(app, index);
}

void StatusController::stop() {
    restriction_->invalidate();
}

std::string StatusController::text(const char* key) {
    return platform_.localization.localizedString(key);
}

}  // namespace tuckly
