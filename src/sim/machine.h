#pragma once

// The simulated Mac: the desktop model (src/sim/model/desktop.h) and the life of the Tuckly
// process on it, with the switches and queries that tests and the tuckly-sim program use.
//
//   MockRunLoop loop;
//   Machine machine(loop, DesktopConfig::builtIn(), sandboxFolder);
//   AppProcess& app = machine.launchApp();
//   applicationMain(app.platform());      // returns after terminate (or when input runs out)
//   machine.endApp();
//
// Everything here is main-thread only (the run loop's thread), unless stated otherwise. Calls
// that the user makes (clicks, answers, menu choices) return a CommandError: none when done.

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "sim/app_process.h"
#include "sim/desktop_config.h"
#include "sim/menubar/menu_bar_layout.h"
#include "sim/model/command_error.h"
#include "sim/model/desktop.h"
#include "sim/process/sandboxed_process_launcher.h"
#include "sim/runloop/run_loop.h"
#include "sim/windows/sim_windows.h"

namespace tuckly::sim {

enum class MouseButton { left, right };

// How a person works the toggle: a click of either button, or a press from the keyboard (Space
// on the focused toggle with full keyboard access, or VoiceOver's press), which AppKit sends
// as a performClick: whatever the sendActionOn mask, with the key event current.
enum class ToggleInput { leftClick, rightClick, keyboard };

// The modifier flags of application.h for names among "option", "control", "command",
// "shift"; an error naming the first unknown name.
std::variant<std::uint64_t, std::string> modifierFlagsFromNames(
    const std::vector<std::string>& names);

// What the restricted mode looks like from outside.
struct RestrictionStatus {
    bool available = false;  // the framework is there and complete (faults.restriction)
    bool active = false;     // an assertion is in force
    // The configuration of the assertion in force (the one activated last).
    std::optional<AssessmentConfiguration> configuration;
};

class Machine {
  public:
    // root: the real folder standing for the disk; created and populated when missing.
    Machine(RunLoop& loop, DesktopConfig config, std::filesystem::path root);
    ~Machine();  // ends the running app, if any
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    RunLoop& runLoop() { return desktop_.runLoop(); }
    Desktop& desktop() { return desktop_; }
    const Desktop& desktop() const { return desktop_; }
    const std::filesystem::path& root() const { return desktop_.sandbox().root(); }

    // --- The Tuckly process ------------------------------------------------------------
    // Starts a new process from bundlePath() (a fresh pid; listed in the running applications
    // while it runs). Throws std::logic_error when one is running: end it first.
    AppProcess& launchApp();
    AppProcess* app() { return process_.get(); }
    bool isAppRunning() const { return process_ != nullptr; }
    // Ends the process: drops its pending work, ends assertions it left in force (as the
    // system does when a process dies, with a log line), removes its status items, closes its
    // open alerts and menus, takes it off the running applications and destroys its objects.
    // Call after the app's run() has returned, or from outside its code: never from inside one
    // of its modal loops, whose callers would resume on destroyed objects. No-op without one.
    void endApp();

    // Where the next launch runs from ("the copy in ~/Downloads", the relaunched copy).
    std::string bundlePath() const { return desktop_.bundlePath(); }
    void setBundlePath(std::string path) { desktop_.setBundlePath(std::move(path)); }
    std::optional<std::string> bundleIdentifier() const { return desktop_.bundleIdentifier(); }

    // The relaunch the app asked for (openApplication with a new instance): the path of the
    // bundle to start once the running instance has terminated. Taking it clears it.
    std::optional<std::string> takePendingRelaunch() { return desktop_.takePendingRelaunch(); }

    // --- Other apps ------------------------------------------------------------------------
    // Both notify the running-application observers. Errors: a pid in use, an unknown pid.
    CommandError launchOtherApp(const AppConfig& app);
    CommandError quitOtherApp(pid_t pid);

    // --- Switches --------------------------------------------------------------------------
    void setPermissions(const PermissionsConfig& permissions) {
        desktop_.setPermissions(permissions);
    }
    PermissionsConfig permissions() const { return desktop_.permissions(); }
    // Answers the system's open permission prompt (for that permission, or the oldest open
    // one) with one of its buttons: "Open System Settings" grants the permission (the person
    // turns the switch on there), "Deny" leaves it as it is. The app sees it at its next check.
    CommandError answerPermissionPrompt(std::optional<SimPermission> permission,
                                        const std::string& button);
    // Faults apply from the next call that consults them; the framework's availability is
    // read when the app loads it (at launch).
    void setFaults(const FaultConfig& faults) { desktop_.setFaults(faults); }
    FaultConfig faults() const { return desktop_.faults(); }
    // Control Center preferences (domain "com.apple.controlcenter"); none removes the key.
    void setControlCenterValue(const std::string& ccKey, std::optional<PropertyValue> value) {
        desktop_.setControlCenterValue(ccKey, std::move(value));
    }
    // What the menu-bar agent answers for the element at a point over the clock.
    void setClockHit(ClockHit hit) { desktop_.setClockHit(hit); }

    // --- The menu bar and the restricted mode ---------------------------------------------
    // The items now on the bars: for each screen, left to right.
    std::vector<BarItem> menuBarItems() const;
    // Every item, including those the restriction took off the bar (pushed above it).
    std::vector<BarItem> menuBarLayout() const { return desktop_.menuBarLayout(); }
    RestrictionStatus restriction() const;

    // --- The toggle, alerts and menus ------------------------------------------------------
    // The running app's first status item (the toggle), as the status bar keeps it.
    std::optional<StatusItemState> toggle() const;
    // Clicks the toggle: the button goes down and up; the action runs for the first of the two
    // events in its sendActionOn mask, with currentEvent set to that event and the modifier
    // flags. With a menu attached, the click opens the menu instead. Errors: no running app,
    // no toggle or no button, the toggle is not on the menu bar, a modal alert or a menu is
    // open.
    CommandError clickToggle(MouseButton button, std::uint64_t modifierFlags = 0);
    CommandError pressToggle(ToggleInput input, std::uint64_t modifierFlags = 0);

    // Answers the open alert by button title, or queues the answer for the next alert. An
    // error when the title is not a button of the open alert.
    CommandError answerAlert(const std::string& buttonTitle) {
        return desktop_.ui().answerAlert(buttonTitle);
    }
    // The latest alerts (ModalUi::kRecordsKept) and every open one. A pointer to a record
    // stays valid until the next alert (or menu) is shown.
    const std::deque<AlertRecord>& alerts() const { return desktop_.ui().alerts(); }
    const AlertRecord* openAlert() const;

    // Chooses an entry of the open menu by title (its action runs before the click that opened
    // it returns), or queues the choice for the next menu.
    CommandError chooseMenuItem(const std::string& title) {
        return desktop_.ui().chooseMenuItem(title);
    }
    CommandError dismissMenu() { return desktop_.ui().dismissMenu(); }
    // The latest menus (ModalUi::kRecordsKept) and every open one.
    const std::deque<MenuRecord>& menus() const { return desktop_.ui().menus(); }
    const MenuRecord* openMenu() const;

    // --- The keyboard ----------------------------------------------------------------------
    // Where a key press went.
    enum class KeyTarget { hotKey, tucklyWindow, otherApp };
    // A key press with these modifier flags, as the system routes it: to the registered hot key
    // that matches it (its handler runs on its owner's main queue), or else to the key window of
    // the app in front. Tuckly's key window hands it to its view, which may ignore it.
    KeyTarget pressKey(std::uint16_t keyCode, std::uint64_t modifierFlags);

    // --- Windows ---------------------------------------------------------------------------
    // The running app's windows (Settings, Welcome); null when no app runs.
    SimWindows* windows();
    // The running app's window on screen with this title (the frontmost such), null when none.
    SimWindow* visibleWindow(const std::string& title);
    // Clicks the close button of the window on screen with this title, as a person does.
    // Errors: no app runs, no such window on screen, an alert or a menu is open.
    CommandError closeWindow(const std::string& title);

    // --- Records ---------------------------------------------------------------------------
    std::vector<LogLine> log() const { return desktop_.log().lines(); }
    // The latest presses the Accessibility API delivered to menu-bar items
    // (AppMenus::kPressesKept), in order.
    std::vector<ItemPress> itemPresses() const { return desktop_.appMenus().presses(); }
    // The apps' menus now open (pressing an item opens its owner's menu under it).
    std::vector<OpenAppMenu> openAppMenus() const { return desktop_.openAppMenus(); }
    // How many Accessibility prompts the system showed.
    int accessibilityPrompts() const { return desktop_.accessibilityPrompts(); }
    // Tuckly's stored defaults domain, as the file holds it now.
    PropertyDictionary storedDefaults() { return desktop_.tucklyDefaults().read(); }
    std::filesystem::path defaultsFile() const {
        return desktop_.defaultsFile(desktop_.tucklyDomainName());
    }
    // The real path of a simulated one, none when it would leave the sandbox.
    std::optional<std::filesystem::path> realPath(const std::string& path) const {
        return desktop_.sandbox().realPath(path);
    }

    // The processes the app started (the uninstaller's tools and cleanup shell). They outlive
    // the app, so they belong to the machine.
    SandboxedProcessLauncher& processLauncher() { return processLauncher_; }

  private:
    Desktop desktop_;
    SandboxedProcessLauncher processLauncher_;

    void resetPermission(const PermissionReset& reset);
    // What a wait for a child process runs on the main thread (see SandboxedProcessLauncher).
    void runDueWorkInDefaultMode();
    std::unique_ptr<AppProcess> process_;
    int launches_ = 0;
};

}  // namespace tuckly::sim
