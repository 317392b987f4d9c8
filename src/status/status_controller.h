#pragma once

// The central object: it owns the toggle status item and the restriction, holds the hiding
// state, turns it with the user's per-app modes into the restriction's allow-list, and answers
// the toggle's clicks and menu. One instance per process, made at launch and kept until exit.
//
// Its code is split by concern:
//   status_controller.cpp  construction, start and stop
//   hiding_policy.cpp      the hiding state, applyRestriction, the checks and alerts
//   toggle.cpp             the toggle's configuration, click dispatch and icon
//   status_menu.cpp        the control-click menu: its entries, and opening it
//   timers.cpp             the settings notification, auto-hide, the periodic refresh (scan
//                          on change, bar_watch.h) and the re-apply when the running
//                          applications change
//   hiding_model.cpp       what Tuckly is doing, as one value, and its transitions
//   clock_lift.cpp         ClockLift: the mouse-moved monitor that lifts hiding over the clock
//   temporary_reveal.cpp   revealing and pressing one hidden app picked in the second row
//   launch_policy.cpp      what is hidden by itself at launch
//   hidden_listing.cpp     the apps the user hides, for the second row
//   second_row.cpp         SecondRow: the panel, opening it, its buttons' requests
//   glyph_refresh.cpp      the cycle that photographs hideable items while they are visible
//
// Everything runs on the main thread. Callbacks and delayed tasks hold the controller weakly.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "menubar/item_model.h"
#include "menubar/menu_bar_restriction.h"
#include "platform/cancelable_task.h"
#include "platform/dispatch.h"
#include "platform/event_monitors.h"
#include "platform/observation.h"
#include "platform/status_bar.h"
#include "row/row_panel.h"
#include "settings/settings.h"
#include "status/allow_list.h"
#include "status/bar_watch.h"
#include "status/clock_lift.h"
#include "status/hiding_model.h"
#include "status/launch_policy.h"
#include "status/picture_refresh.h"
#include "status/second_row.h"
#include "status/temporary_reveal.h"

namespace tuckly {

struct Platform;

class StatusController : public std::enable_shared_from_this<StatusController> {
  public:
    // The toggle's autosave name and its button's accessibility label.
    static constexpr const char* kToggleAutosaveName = "Tuckly.toggle";
    static constexpr const char* kToggleAccessibilityIdentifier = "Tuckly.arrow";
    // The toggle acts when the left or the right mouse button is released.
    static constexpr std::uint64_t kToggleActionMask = 0x14;
    // How often the refresh looks at the bar, and how long a change of the running
    // applications waits before the restriction is applied again (a burst of launches, once).
    static constexpr double kRefreshIntervalSeconds = 3.0;
    static constexpr double kReapplyDelaySeconds = 0.25;

    // Runs the construction sequence. Main thread, during launch.
    static std::shared_ptr<StatusController> create(Platform& platform);
    ~StatusController();

    StatusController(const StatusController&) = delete;
    StatusController& operator=(const StatusController&) = delete;

    // ---- Lifecycle (status_controller.cpp)
    // Once, at the end of launching: install check, availability, screen-recording request,
    // refresh timer, then the first inventory refresh followed by the launch policy.
    void start();
    // At quit: gives back the restriction so that every hidden item comes back.
    void stop();
    // The move prompt, unless one is open already.
    void offerMove();
    // Once an uninstall is confirmed: everything comes back and stays back until the app
    // quits. Timers and monitors stop, nothing applies a restriction again, and the menu's
    // entries that act are disabled.
    void enterStoppingState();
    bool isStopping() const { return model_.mode == HidingMode::stopped; }

    // ---- Hiding policy (hiding_policy.cpp)
    // Recomputes the allow-list from scratch and asks the restriction for it, or drops the
    // restriction when nothing is to be hidden. Every change of state or settings ends here.
    void applyRestriction();
    // Before hiding: in /Applications (else the move prompt), restriction available, an own
    // bundle identifier, something set to hide. Explains itself when it answers false.
    bool canHide();
    // The part of canHide that no user choice changes: the framework is there, the app has a
    // bundle identifier to allow and runs from /Applications. Silent.
    bool canEverHide();
    void hideItems();
    void showItems();
    void showEverything();
    void handleActivationResult(bool success);
    // Activates the app and shows a modal alert with the single button "OK". The texts are
    // shown as given (already localized).
    void showAlert(const std::string& message, const std::string& informative);

    // ---- Temporary reveal (temporary_reveal.h)
    // The second row's pick: reveals the app for a moment and presses the item at index.
    void pickItem(const BarApp& app, int index);
    TemporaryReveal& reveal() { return *reveal_; }

    // ---- Toggle (toggle.cpp)
    // The toggle's action (clicked:): dispatches on the current event's button and modifiers.
    void clicked();
    // Image and tooltip follow isHidden: they describe what a left-click will do.
    void updateIcon();

    // ---- Menu (status_menu.cpp)
    // Builds the control-click menu (status_menu.h) and opens it from the toggle; returns once
    // it has closed.
    void showMenu();

    // ---- Timers, observers (timers.cpp)
    // The observer of kSettingsDidChange.
    void settingsChanged();
    // (Re)arms the auto-hide timer from "autoHideSeconds".
    void scheduleAutoHide();
    // Scans the menu bar and records the inventory, then runs the completion.
    void refreshInventory(std::function<void()> completion);
    // Keeps a scan as the inventory and remembers where each app's items were on the bar.
    void recordInventory(std::vector<BarApp> scan);
    // Records the apps of a scan as seen; one seen for the first time gets the new-app mode.
    void noteAppsSeen(const std::vector<std::string>& keys);
    // A re-apply 0.25 s after the last of a burst of changes of the running applications.
    void scheduleReapply();

    // ---- Hidden item listing (hidden_listing.cpp)
    // The apps the user hides, with the frames where their items were last seen.
    std::vector<BarApp> hiddenApps();

    // ---- Global shortcuts (shortcut_actions.cpp)
    // A pressed shortcut: the same path as the toggle's click or the menu entry for the action.
    void performShortcut(ShortcutAction action);

    // ---- Wiring and state, read by the launch sequence, the app delegate and the simulator.
    std::function<void()> onShowSettings = [] {};
    std::function<void()> onShowWelcome = [] {};

    MenuBarRestriction& restriction() { return *restriction_; }
    Settings& settings() { return *settings_; }
    StatusItem& toggleItem() { return *toggleItem_; }
    const std::string& ownBundleID() const { return ownBundleID_; }
    // What Tuckly is doing; the names below read parts of it.
    const HidingModel& model() const { return model_; }
    bool isHidden() const { return toggleSaysHidden(model_); }
    bool showingAll() const { return showsEverything(model_); }
    const std::optional<std::string>& temporarilyShown() const { return model_.revealed; }
    bool liftedForClock() const { return model_.liftedForClock; }
    bool clockCheckInFlight() const { return clockLift_ && clockLift_->checkInFlight(); }
    // The pictures of hideable items and the cycles that take them.
    PictureRefresh& pictures() { return *pictures_; }
    SecondRow& secondRow() { return *row_; }
    const PictureRefresh& pictures() const { return *pictures_; }
    bool isAutoHideArmed() const { return autoHideTimer_ && autoHideTimer_->isValid(); }
    // When the armed auto-hide timer fires; meaningful only while isAutoHideArmed().
    TimePoint autoHideDeadline() const { return autoHideDeadline_; }
    bool isRevealMonitorInstalled() const { return reveal_->isMonitoring(); }
    bool isClockMonitorInstalled() const { return clockLift_ && clockLift_->isMonitoring(); }
    const RowPanel& row() const { return row_->panel(); }
    const std::vector<BarApp>& inventory() const { return inventory_; }
    TimePoint inventoryAt() const { return inventoryAt_; }
    const std::map<std::string, std::vector<Rect>>& lastVisible() const { return lastVisible_; }

    // The keys the user chose to hide (toggled or always), without "process:" keys.
    std::set<std::string> hideableKeys();
    // The keys hidden at this moment.
    std::set<std::string> hiddenNowKeys();

  private:
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

  public:
    StatusController(ConstructionKey, Platform& platform);

  private:
    void finishConstruction();
    std::string text(const char* key);
    // Every change of what Tuckly is doing goes through here: the value changes, then its
    // effects run through the ports (hiding_policy.cpp).
    void dispatch(const HidingEvent& event);
    void runEffects(const HidingEffects& effects);
    // Asks the restriction for the allow-list of the value as it is now, or drops it.
    void requestRestriction();
    void alertRefusal();
    std::vector<std::string> runningBundleIdentifiers();
    void stopAutoHide();

    // Toggle configuration (construction step 10).
    void configureToggle();

    // Steps the construction, start, click and show sequences call, each at its place.
    void createPictureRefresh();        // construction step 6: the picture store
    void createSecondRow();             // construction steps 5 and 11: the row, its callbacks
    void observeRunningApplications();  // construction step 13: re-apply on app changes
    void createClockLift();             // construction step 15: the clock lift
    void createLaunchPolicy();          // what is hidden by itself at launch
    void createTemporaryReveal();       // the second row's picks
    void startRefreshTimer();           // start step 4: the periodic inventory refresh
    void refreshTick();                 // each tick: look at the bar, scan when it changed

    Platform& platform_;

    std::unique_ptr<StatusItem> toggleItem_;
    std::shared_ptr<MenuBarRestriction> restriction_;
    std::shared_ptr<Settings> settings_;
    std::shared_ptr<SecondRow> row_;
    std::shared_ptr<PictureRefresh> pictures_;
    std::string ownBundleID_;
    std::unique_ptr<Timer> autoHideTimer_;
    TimePoint autoHideDeadline_{};
    CancelableTask reapplyWork_;
    std::unique_ptr<ObservationToken> runningObservation_;
    std::shared_ptr<ClockLift> clockLift_;
    HidingModel model_;
    std::shared_ptr<TemporaryReveal> reveal_;
    std::vector<BarApp> inventory_;
    std::map<std::string, std::vector<Rect>> lastVisible_;
    TimePoint inventoryAt_ = kDistantPast;
    std::unique_ptr<Timer> refreshTimer_;
    BarWatch barWatch_;
    bool refusalAlertOpen_ = false;
    bool movePromptOpen_ = false;
    bool moveOffered_ = false;
    std::shared_ptr<LaunchPolicy> launchPolicy_;
    std::unique_ptr<ObservationToken> settingsObservation_;
};

}  // namespace tuckly
