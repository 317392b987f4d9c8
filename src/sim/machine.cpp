/*
 * Runs one Tuckly process at a time on a simulated desktop and turns a person's actions (clicks,
 * key presses, prompt answers) into calls on it. Nearly all state lives in desktop_; this class
 * adds the running process, a launch count and the launcher for child processes, whose callbacks
 * lead back into the desktop. A launch creates the process before listing it among the running
 * apps, and endApp undoes both, so queries between the two find the app through process_. The
 * input methods check their preconditions first and return the first obstacle as text, without
 * having changed anything.
 */
#include "sim/machine.h"

#include <stdexcept>

#include "settings/shortcut.h"
#include "sim/ports/sim_application.h"
#include "sim/ports/sim_status_bar.h"
#include "sim/process/stand_in_tools.h"

namespace tuckly::sim {

// Flags are OR-ed together, so a repeated name changes nothing and an empty list gives 0. The
// first unknown name ends the scan: {"option", "opt"} yields the error for "opt", not the option
// flag.
std::variant<std::uint64_t, std::string> modifierFlagsFromNames(
    const std::vector<std::string>& names) {
    std::uint64_t flags = 0;
    for (const auto& name : names) {
        if (name == "option")
            flags |= modifier_flag::option;
        else if (name == "control")
            flags |= modifier_flag::control;
        else if (name == "command")
            flags |= modifier_flag::command;
        else if (name == "shift")
            flags |= modifier_flag::shift;
        else
            return "unknown modifier \"" + name + "\" (known: option, control, command, shift)";
    }
    return flags;
}

namespace {

// Works on its by-value copy, so the other permission keeps its state when the caller stores the
// result back whole.
PermissionsConfig withPermission(PermissionsConfig permissions, SimPermission permission,
                                 bool granted) {
    if (permission == SimPermission::accessibility)
        permissions.accessibility = granted;
    else
        permissions.screenRecording = granted;
    return permissions;
}

}  // namespace

// desktop_ is declared before processLauncher_, so it is already built when the options read its
// sandbox root and home. The callbacks capture this, which ties the launcher to this Machine
// object's address.
Machine::Machine(RunLoop& loop, DesktopConfig config, std::filesystem::path root)
    : desktop_(loop, std::move(config), std::move(root)),
      processLauncher_(SandboxedProcessLauncher::Options{
          .sandboxRoot = desktop_.sandbox().root(),
          .home = desktop_.home(),
          .resetPermission = [this](const PermissionReset& reset) { resetPermission(reset); },
          .now = [this] { return desktop_.runLoop().now(); },
          .log = [this](const std::string& line) { desktop_.logSystem(line); },
          .runDueWork = [this] { runDueWorkInDefaultMode(); },
      }) {}

// Does nothing off the main thread, since only that thread may run the loop.
void Machine::runDueWorkInDefaultMode() {
    RunLoop& loop = desktop_.runLoop();
    if (!loop.isMainThread())
        return;
    // A mark due now goes after everything already due; the loop runs up to it, in the default
    // mode whatever loop it is nested in.
    auto reached = std::make_shared<bool>(false);
    // The flag is shared between the posted work and the stop condition, so it lives as long as
    // either of them does.
    loop.postMain(loop.now(), MainWork::event, [reached] { *reached = true; });
    loop.runUntil(LoopMode::defaultMode, [reached] { return *reached; });
}

// A reset that names no bundle applies to Tuckly too. When one is named, it must equal Tuckly's
// identifier; if Tuckly has none, the comparison fails and the reset is ignored.
void Machine::resetPermission(const PermissionReset& reset) {
    // Only Tuckly's own grants are modelled: a reset for another app changes nothing.
    if (reset.bundleIdentifier && *reset.bundleIdentifier != desktop_.bundleIdentifier())
        return;
    desktop_.setPermissions(withPermission(desktop_.permissions(), reset.permission, false));
    desktop_.permissionPrompts().permissionReset(reset.permission);
}

// An error from the prompt model (returned as a string) is passed on before any permission is
// touched. Otherwise the answered prompt, not the optional argument, says which permission to
// change, because the caller may have left it empty. Any button but kOpenSystemSettings counts as
// a denial and is only logged.
CommandError Machine::answerPermissionPrompt(std::optional<SimPermission> permission,
                                             const std::string& button) {
    auto answered = desktop_.permissionPrompts().answer(permission, button);
    if (auto* problem = std::get_if<std::string>(&answered))
        return *problem;
    const PermissionPrompt& prompt = std::get<PermissionPrompt>(answered);
    const std::string service =
        prompt.permission == SimPermission::accessibility ? "Accessibility" : "Screen Recording";
    if (button != kOpenSystemSettings) {
        desktop_.logSystem(service + " prompt for " + prompt.app + " denied");
        return std::nullopt;
    }
    // The person goes on to turn the app's switch on in System Settings.
    desktop_.setPermissions(withPermission(desktop_.permissions(), prompt.permission, true));
    desktop_.logSystem("System Settings: " + service + " turned on for " + prompt.app);
    return std::nullopt;
}

// Ending the app here, while desktop_ and the launcher still exist, lets the full teardown run
// instead of plain member destruction.
Machine::~Machine() {
    endApp();
}

AppProcess& Machine::launchApp() {
    if (process_)
        throw std::logic_error("Tuckly is already running (pid " + std::to_string(process_->pid()) +
                               ")");
    const std::string path = desktop_.bundlePath();
    desktop_.installBundleIfMissing(path);

    // The first launch takes the desktop's preset pid unless another app holds it; later launches
    // ask for a fresh one, so a relaunched Tuckly is not confused with its earlier process. The
    // count goes up before the launch is known to succeed, so a retry after a failure also gets a
    // fresh pid.
    pid_t pid = desktop_.firstTucklyPid();
    if (launches_ > 0 || desktop_.apps().isPidInUse(pid))
        pid = desktop_.apps().freshPid(pid);
    ++launches_;

    RunningApp running;
    running.isTuckly = true;
    running.config.pid = pid;
    running.config.bundleID = desktop_.bundleIdentifier();
    running.config.name = kTucklyProcessName;
    running.config.executable = path + "/Contents/MacOS/Tuckly";
    running.config.policy = ActivationPolicy::accessory;
    running.bundlePath = path;
    process_ = std::make_unique<AppProcess>(desktop_, processLauncher_, pid, path,
                                            desktop_.bundleIdentifier());
    // On failure the process object is dropped before the throw, so isAppRunning() stays false and
    // launchApp can be called again.
    if (auto failure = desktop_.apps().add(std::move(running))) {
        process_.reset();
        throw std::logic_error("cannot launch Tuckly: " + *failure);
    }
    // What a sandboxed shell's ps sees of it.
    recordProcess(desktop_.sandbox().root(), pid, /*running=*/true);
    return *process_;
}

void Machine::endApp() {
    if (!process_)
        return;
    // The pid is copied first because the later steps need it after process_ is destroyed.
    // Shutdown comes before the desktop's cleanup, and the objects go only after both.
    const pid_t pid = process_->pid();
    process_->shutdown();
    // As when a process dies (already done when it terminated): what it still held of the
    // restricted mode ends with it, and its menus, alerts, items and windows go.
    desktop_.processExited(pid);
    process_.reset();
    desktop_.apps().remove(pid);
    recordProcess(desktop_.sandbox().root(), pid, /*running=*/false);
}

CommandError Machine::launchOtherApp(const AppConfig& app) {
    RunningApp running;
    running.config = app;
    return desktop_.apps().add(std::move(running));
}

// Tuckly's own pid is refused because removing just the list entry would leave process_ alive and
// still recorded as running.
CommandError Machine::quitOtherApp(pid_t pid) {
    if (process_ && process_->pid() == pid)
        return "pid " + std::to_string(pid) + " is Tuckly: quit it through the app";
    if (!desktop_.apps().remove(pid))
        return "no app with pid " + std::to_string(pid) + " is running";
    return std::nullopt;
}

std::vector<BarItem> Machine::menuBarItems() const {
    std::vector<BarItem> items = desktop_.menuBarLayout();
    std::erase_if(items, [](const BarItem& item) { return !item.onBar; });
    return items;
}

// Availability comes from the fault switches and activity from the assertion in force, so the two
// are reported independently.
RestrictionStatus Machine::restriction() const {
    RestrictionStatus status;
    status.available = desktop_.faults().restriction == RestrictionAvailability::available;
    status.configuration = desktop_.assessmentMode().configurationInForce();
    status.active = status.configuration.has_value();
    return status;
}

// Returns a copy of the first status item whose owner is the running process; other owners' items
// are skipped.
std::optional<StatusItemState> Machine::toggle() const {
    if (!process_)
        return std::nullopt;
    for (auto& item : desktop_.statusItems().items()) {
        if (item.owner == process_->pid())
            return item;
    }
    return std::nullopt;
}

CommandError Machine::clickToggle(MouseButton button, std::uint64_t modifierFlags) {
    return pressToggle(
        button == MouseButton::left ? ToggleInput::leftClick : ToggleInput::rightClick,
        modifierFlags);
}

CommandError Machine::pressToggle(ToggleInput input, std::uint64_t modifierFlags) {
    if (!process_)
        return "Tuckly is not running";
    if (process_->isTerminated())
        return "Tuckly has quit";
    auto item = toggle();
    if (!item)
        return "Tuckly has no status item";
    if (!item->button)
        return "the toggle has no button";
    const pid_t pid = process_->pid();
    const auto layout = desktop_.menuBarLayout();
    // One visible copy on any screen is enough. Index 0 is the process's first item in the layout,
    // matching the one toggle() picks.
    const bool onBar = std::any_of(layout.begin(), layout.end(), [&](const BarItem& bar) {
        return bar.kind == BarItemKind::ownItem && bar.owner == pid && bar.itemIndex == 0 &&
               bar.onBar;
    });
    if (!onBar)
        return "the toggle is not on the menu bar";
    if (desktop_.ui().openAlert())
        return "an alert is open: answer it first";
    if (desktop_.ui().openMenuIndex())
        return "a menu is open: choose an entry or dismiss it first";

    // The process is used again after the action or menu returns, so endApp must not be called
    // from inside either.
    AppProcess& process = *process_;
    // An attached menu takes over every kind of input, the keyboard included: the item's action
    // and its mask are not consulted. Tracking is given a check for the app terminating meanwhile.
    if (item->menu) {
        trackMenu(desktop_, pid, *item->menu, [&process] { return process.isTerminated(); });
        return std::nullopt;
    }

    // A keyboard press skips the mask test below and runs the action once, with a key-down as the
    // current event.
    if (input == ToggleInput::keyboard) {
        if (item->button->action) {
            process.application().setCurrentEvent(Event{EventType::keyDown, modifierFlags});
            item->button->action();
            process.application().setCurrentEvent(std::nullopt);
        }
        return std::nullopt;
    }
    const bool left = input == ToggleInput::leftClick;
    const std::pair<EventType, std::uint64_t> events[] = {
        {left ? EventType::leftMouseDown : EventType::rightMouseDown,
         left ? event_mask::leftMouseDown : event_mask::rightMouseDown},
        {left ? EventType::leftMouseUp : EventType::rightMouseUp,
         left ? event_mask::leftMouseUp : event_mask::rightMouseUp},
    };
    // Down is tried before up, and the break allows at most one action per click. With a mask
    // holding only rightMouseUp, a right click skips the down entry and acts on the up; with both
    // bits set it acts on the down alone. If neither bit matches, the click does nothing and still
    // counts as done.
    for (const auto& [type, mask] : events) {
        if ((item->button->sendActionOnMask & mask) == 0)
            continue;
        if (item->button->action) {
            process.application().setCurrentEvent(Event{type, modifierFlags});
            item->button->action();
            // The current event is set only around the action, so code that runs later does not
            // see a stale click.
            process.application().setCurrentEvent(std::nullopt);
        }
        break;
    }
    return std::nullopt;
}

// Hot keys are tried before looking at the process, so a registered one wins whichever app is in
// front. Tuckly's window gets the key only if the app is alive, active and has a key window; each
// other case reports otherApp.
Machine::KeyTarget Machine::pressKey(std::uint16_t keyCode, std::uint64_t modifierFlags) {
    if (desktop_.hotKeys().press({keyCode, carbonModifiers(shortcutModifiers(modifierFlags))}))
        return KeyTarget::hotKey;
    if (!process_ || process_->isTerminated() || desktop_.activeApp() != process_->pid())
        return KeyTarget::otherApp;
    const SimWindow* key = process_->windows().keyWindow();
    if (!key)
        return KeyTarget::otherApp;
    key->contentView()->keyDown(keyCode, modifierFlags);
    return KeyTarget::tucklyWindow;
}

SimWindows* Machine::windows() {
    return process_ ? &process_->windows() : nullptr;
}

SimWindow* Machine::visibleWindow(const std::string& title) {
    SimWindows* server = windows();
    return server ? server->visibleWindowTitled(title) : nullptr;
}

// An open alert or menu blocks the close button just as it blocks the toggle, so these checks come
// before the window is looked up.
CommandError Machine::closeWindow(const std::string& title) {
    if (!process_ || process_->isTerminated())
        return "Tuckly is not running";
    if (desktop_.ui().openAlert())
        return "an alert is open: answer it first";
    if (desktop_.ui().openMenuIndex())
        return "a menu is open: choose an entry or dismiss it first";
    SimWindow* window = visibleWindow(title);
    if (!window)
        return "no window titled \"" + title + "\" is on screen";
    return process_->windows().clickCloseButton(*window);
}

// The index is resolved to a record at call time; null means no alert is open.
const AlertRecord* Machine::openAlert() const {
    auto index = desktop_.ui().openAlert();
    return index ? &desktop_.ui().alert(*index) : nullptr;
}

const MenuRecord* Machine::openMenu() const {
    auto index = desktop_.ui().openMenuIndex();
    return index ? &desktop_.ui().menu(*index) : nullptr;
}

}  // namespace tuckly::sim
