#pragma once

// The state of the simulated Mac, shared by every app process that runs on it and kept across
// launches: screens, running applications, the menu bar's items, the restricted mode, the
// status items, the modal interface, the system log, preferences, permissions and faults. The
// port implementations of a process read and change it; new ones (Accessibility, window list,
// capture) reach everything from here.
//
// Threads: the components that background work can reach lock themselves (AppRegistry,
// AssessmentMode, StatusItems, LogBook, DefaultsDomain, ShownWindows, ActivityCounters, and the
// switches and records below); the modal interface is main-thread only.

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/login_items.h"
#include "platform/property_value.h"
#include "sim/defaults/defaults_domain.h"
#include "sim/desktop_config.h"
#include "sim/events/global_events.h"
#include "sim/files/sandbox.h"
#include "sim/keyboard/hot_key_registry.h"
#include "sim/menubar/menu_bar_layout.h"
#include "sim/model/activity_counters.h"
#include "sim/model/app_menus.h"
#include "sim/model/app_registry.h"
#include "sim/model/assessment_mode.h"
#include "sim/model/log_book.h"
#include "sim/model/login_item_service.h"
#include "sim/model/modal_ui.h"
#include "sim/model/permission_prompts.h"
#include "sim/model/shown_windows.h"
#include "sim/model/status_items.h"
#include "sim/runloop/run_loop.h"

namespace tuckly::sim {

inline constexpr const char* kMenuBarAgentBundleID = "com.apple.MenuBarAgent";
inline constexpr const char* kTucklyProcessName = "Tuckly";
// The process name of the system's own log lines (preferences, the restricted mode).
inline constexpr const char* kSystemProcessName = "system";

// What the app asked of the system, in order, for inspection.
struct OpenRequest {
    std::string path;
    bool createsNewApplicationInstance = false;
    bool opened = false;
};

class Desktop {
  public:
    // Sets up the sandbox disk: "/Applications", the home folder with its Trash and
    // Library/Preferences, and Tuckly's bundle; seeds Tuckly's defaults domain from
    // config.defaults when it has no file yet; starts the configured apps. A config without
    // screens gets the built-in screen. Throws std::invalid_argument for a config it cannot
    // set up (two apps with one pid, a home folder that cannot be made).
    Desktop(RunLoop& loop, DesktopConfig config, std::filesystem::path root);

    RunLoop& runLoop() { return loop_; }
    TimePoint now() const { return loop_.now(); }

    // Fixed for the machine's life.
    const std::vector<ScreenConfig>& screens() const { return config_.screens; }
    double clockWidth() const { return config_.clockWidth; }
    const std::string& home() const { return config_.home; }
    std::optional<int> toggleScreen() const { return config_.toggleScreen; }

    Sandbox& sandbox() { return sandbox_; }
    const Sandbox& sandbox() const { return sandbox_; }
    AppRegistry& apps() { return apps_; }
    const AppRegistry& apps() const { return apps_; }
    AssessmentMode& assessmentMode() { return assessmentMode_; }
    const AssessmentMode& assessmentMode() const { return assessmentMode_; }
    StatusItems& statusItems() { return statusItems_; }
    const StatusItems& statusItems() const { return statusItems_; }
    ModalUi& ui() { return ui_; }
    const ModalUi& ui() const { return ui_; }
    LogBook& log() { return log_; }
    const LogBook& log() const { return log_; }
    // The pointer and the global event monitors of every process.
    GlobalEvents& events() { return events_; }
    const GlobalEvents& events() const { return events_; }
    // The global hot keys every process registered, and those the system keeps.
    HotKeyRegistry& hotKeys() { return hotKeys_; }
    const HotKeyRegistry& hotKeys() const { return hotKeys_; }
    // The apps' menus opened by pressing their items, and the presses (Accessibility).
    AppMenus& appMenus() { return appMenus_; }
    const AppMenus& appMenus() const { return appMenus_; }
    // The open menus of apps that still run.
    std::vector<OpenAppMenu> openAppMenus() const;
    // The system's Accessibility and Screen Recording prompts, shown when the app asks.
    PermissionPrompts& permissionPrompts() { return permissionPrompts_; }
    const PermissionPrompts& permissionPrompts() const { return permissionPrompts_; }
    // The windows the app processes show themselves (Tuckly's panel and windows).
    ShownWindows& shownWindows() { return shownWindows_; }
    const ShownWindows& shownWindows() const { return shownWindows_; }
    // What the system did for each process: requests answered and asked, wake-ups.
    ActivityCounters& activity() { return activity_; }
    const ActivityCounters& activity() const { return activity_; }
    void logSystem(const std::string& message);
    // Background work changed what the screen shows (a press opened an app's menu, items
    // moved). The window server shows it at once, so the main loop is woken to look again:
    // whoever looks when it settles (the page's feed) sees the change now, not at the next
    // timer. Nothing to do on the main thread, which looks anyway.
    void showChangeMadeInBackground();
    // The system's side of a process's exit, the moment it happens: the menu-bar assertions
    // it left in force end (with a log line), its open alerts and menus close, its status
    // items and windows leave the screen. The process stays listed among the running
    // applications until its owner takes it off. Main thread; doing it twice changes nothing.
    void processExited(pid_t pid);

    // Tuckly's installation: where the next launch runs from and the identity it reports.
    std::string bundlePath() const;
    void setBundlePath(std::string path);
    std::optional<std::string> bundleIdentifier() const;
    pid_t firstTucklyPid() const { return config_.tucklyPid; }
    // Creates a minimal Tuckly.app (Contents/Info.plist, Contents/MacOS/Tuckly) when missing.
    void installBundleIfMissing(const std::string& path);

    // User-defaults domains by name; Tuckly's is named by its bundle identifier, or "Tuckly"
    // when the bundle has none.
    // (A domain stands for a file outside the model, so a const desktop hands it out too.)
    DefaultsDomain& defaultsDomain(const std::string& name) const;
    std::string tucklyDomainName() const;
    DefaultsDomain& tucklyDefaults() const { return defaultsDomain(tucklyDomainName()); }
    std::filesystem::path defaultsFile(const std::string& name) const;

    // Switches (safe from any thread).
    FaultConfig faults() const;
    void setFaults(const FaultConfig& faults);
    PermissionsConfig permissions() const;
    void setPermissions(const PermissionsConfig& permissions);
    // The system's preferred language (System Settings > General > Language & Region), as a
    // language name such as "de" or "zh-Hans". An app reads it when it launches.
    std::string language() const;
    void setLanguage(const std::string& language);
    std::optional<PropertyValue> controlCenterValue(const std::string& ccKey) const;
    // As System Settings does, a change of a catalogue item's value also puts the item on the
    // bar (bit 2 set) or takes it off (anything else, the key removed included); see
    // systemItemKeys().
    void setControlCenterValue(const std::string& ccKey, std::optional<PropertyValue> value);
    // The system items on the bar now, nearest the clock first: the desktop's own at first. An
    // item taken off and shown again returns to its place in the desktop's order; one the
    // desktop did not show comes in farthest from the clock.
    std::vector<std::string> systemItemKeys() const;
    // Tuckly's login item, kept on the disk (see login_item_service.h). False when it could
    // not be stored.
    LoginItemStatus loginItemStatus() const;
    bool setLoginItemStatus(LoginItemStatus status);

    // Records of what the apps asked for (safe from any thread).
    // The running Tuckly becomes the active app (activateIgnoringOtherApps:, or brought
    // forward by a launch): recorded, and as activateApp.
    void recordActivation();
    std::vector<TimePoint> activations() const;
    // An app comes forward: the one active before resigns (its windows that hide on
    // deactivation leave the screen) and this one's come back.
    void activateApp(pid_t pid);
    // The app in front, which gets the key presses no hot key takes; none before any came.
    std::optional<pid_t> activeApp() const;
    void recordOpenedURL(const std::string& url);
    std::vector<std::string> openedURLs() const;
    void recordOpenRequest(const OpenRequest& request);
    std::vector<OpenRequest> openRequests() const;
    // Every window capture asked of the screen-capture service, answered or not.
    void recordWindowCapture();
    std::vector<TimePoint> windowCaptures() const;
    void recordScreenCaptureRequest();
    int screenCaptureRequests() const;
    // How many Accessibility prompts the system has shown.
    int accessibilityPrompts() const;
    ClockHit clockHit() const;
    void setClockHit(ClockHit hit);
    void setPendingRelaunch(std::string path);
    std::optional<std::string> takePendingRelaunch();
    std::optional<std::string> pendingRelaunch() const;

    // A read of an app's menu-bar items through the Accessibility API (the children of its
    // status-item area): an app with shiftPoints moves its items on every other read, so that
    // two scans in a row see them in different places. Safe from any thread.
    void noteStatusItemsRead(pid_t pid);

    // The menu bars now (see menu_bar_layout.h), laid out once for each change of what they
    // show (apps, Tuckly's items and their stored positions, the restriction, shifting items),
    // however often they are read: an Accessibility read costs no layout of its own. Safe from
    // any thread.
    struct MenuBars {
        pid_t agentPid = 0;
        std::vector<BarItem> items;
        BarItemIndex index;  // of items
    };
    std::shared_ptr<const MenuBars> menuBars() const;
    std::vector<BarItem> menuBarLayout() const { return menuBars()->items; }
    BarLayoutInput layoutInput() const;
    pid_t menuBarAgentPid() const;

  private:
    RunLoop& loop_;
    const DesktopConfig config_;
    Sandbox sandbox_;
    AppRegistry apps_;
    AssessmentMode assessmentMode_;
    StatusItems statusItems_;
    ModalUi ui_;
    mutable LogBook log_;
    LoginItemService loginItems_;
    AppMenus appMenus_;
    GlobalEvents events_;
    HotKeyRegistry hotKeys_;
    ShownWindows shownWindows_;
    PermissionPrompts permissionPrompts_;
    ActivityCounters activity_;

    mutable std::mutex domainsMutex_;
    mutable std::map<std::string, std::unique_ptr<DefaultsDomain>> domains_;

    mutable std::mutex mutex_;  // everything below
    std::string bundlePath_;
    FaultConfig faults_;
    PermissionsConfig permissions_;
    std::string language_;
    std::map<std::string, PropertyValue> controlCenter_;
    std::vector<std::string> systemItemOrder_;  // the desktop's items, then the catalogue's
    std::set<std::string> shownSystemItems_;
    std::vector<TimePoint> activations_;
    std::optional<pid_t> activeApp_;
    std::vector<std::string> openedURLs_;
    std::vector<OpenRequest> openRequests_;
    std::vector<TimePoint> windowCaptures_;
    int screenCaptureRequests_ = 0;
    ClockHit clockHit_ = ClockHit::clock;
    std::optional<std::string> pendingRelaunch_;
    std::atomic<std::uint64_t> shiftRevision_{0};        // grows when shifting items move
    std::atomic<std::uint64_t> systemItemsRevision_{0};  // grows when system items come or go

    // What the last layout was made from, and the layout.
    struct LayoutKey {
        std::uint64_t apps = 0, restriction = 0, statusItems = 0, shifts = 0, systemItems = 0;
        std::vector<std::optional<double>> positions;  // Tuckly's items' stored positions
        friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
    };
    LayoutKey layoutKey() const;
    mutable std::mutex layoutMutex_;
    mutable std::optional<LayoutKey> laidOutFor_;
    mutable std::shared_ptr<const MenuBars> laidOut_;
};

}  // namespace tuckly::sim
