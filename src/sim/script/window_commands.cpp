// settings, close and wait: what a person does with the app's windows, and waiting for the
// processes the app left running.

#include <chrono>
#include <map>

#include "sim/machine.h"
#include "sim/script/script_commands.h"
#include "sim/windows/settings_controls.h"
#include "sim/windows/sim_windows.h"

namespace tuckly::sim {

namespace {

// The longest `wait`, in real time.
constexpr double kLongestWaitSeconds = 10;
constexpr const char* kSettingsMenuEntry = "Settings\u2026";

// Each action of `settings` with the keys it takes besides "action".
const std::map<std::string, std::vector<std::string_view>, std::less<>>& settingsActions() {
    static const std::map<std::string, std::vector<std::string_view>, std::less<>> actions{
        {"open", {}},
        {"setMode", {"key", "mode"}},
        {"setAutoHide", {"seconds"}},
        {"setNewAppMode", {"mode"}},
        {"recordShortcut", {"shortcut"}},
        {"clearShortcut", {"shortcut"}},
        {"setHideOnLaunch", {"value"}},
        {"setLaunchAtLogin", {"value"}},
        {"allow", {"permission"}},
        {"recheck", {"permission"}},
        {"refresh", {}},
        {"uninstall", {}},
        {"link", {"index"}},
    };
    return actions;
}

std::string actionNames() {
    std::string names;
    for (const auto& [name, keys] : settingsActions())
        names += (names.empty() ? "" : ", ") + name;
    return names;
}

// The action, after checking that exactly its own keys are given.
std::string settingsAction(const JsonFields& args) {
    const std::string action = args.string("action");
    const auto entry = settingsActions().find(action);
    if (entry == settingsActions().end())
        args.fail("action", "unknown action \"" + action + "\" (known: " + actionNames() + ")");
    std::vector<std::string_view> keys = entry->second;
    keys.insert(keys.end(), {"cmd", "action"});
    args.allowOnly(keys);
    for (std::string_view key : entry->second) {
        if (!args.has(key))
            throw InputError("settings " + action + " needs \"" + std::string(key) + "\"");
    }
    return action;
}

Permission permissionNamed(const JsonFields& args) {
    const std::string name = args.string("permission");
    if (name == "accessibility")
        return Permission::accessibility;
    if (name == "screenRecording")
        return Permission::screenRecording;
    args.fail("permission",
              "expected \"accessibility\" or \"screenRecording\", found \"" + name + "\"");
}

ShortcutAction shortcutNamed(const JsonFields& args) {
    const std::string name = args.string("shortcut");
    if (auto action = actionNamed(name))
        return *action;
    args.fail("shortcut",
              "expected \"toggleHiding\", \"showEverything\", \"openRow\" or "
              "\"openSettings\", found \"" +
                  name + "\"");
}

ItemMode modeNamed(const JsonFields& args) {
    const std::string raw = args.string("mode");
    if (auto mode = itemModeFromRaw(raw))
        return *mode;
    args.fail("mode", "expected \"shown\", \"toggled\" or \"always\", found \"" + raw + "\"");
}

// A person can reach a window's controls only while no alert or menu holds the app.
void checkNothingModal(Machine& machine) {
    if (!machine.app() || machine.app()->isTerminated())
        throw CommandFailure("Tuckly is not running");
    if (machine.openAlert())
        throw CommandFailure("an alert is open: answer it first");
    if (machine.openMenu())
        throw CommandFailure("a menu is open: choose an entry or dismiss it first");
}

SimWindow& settingsWindowOnScreen(Machine& machine) {
    for (const auto& window : machine.windows()->windows()) {
        if (settingsPageOnScreen(*window))
            return *window;
    }
    throw CommandFailure("the Settings window is not open: open it first");
}

// From the status menu, as a person opens it: control-click the toggle, choose "Settings…"
// (in the language the app shows).
void openSettings(Machine& machine, CommandCall& call) {
    call.onFirstWait([&machine, &call] {
        if (!machine.openMenu())
            return false;
        AppProcess* app = machine.app();
        const std::string entry =
            app ? app->platform().localization.localizedString(kSettingsMenuEntry)
                : std::string(kSettingsMenuEntry);
        if (auto error = machine.chooseMenuItem(entry)) {
            machine.dismissMenu();
            call.setError(*error + "; the menu was dismissed");
        }
        return true;
    });
    succeedOrThrow(machine.clickToggle(MouseButton::left, modifier_flag::control));
}

}  // namespace

void runSettings(ScriptSession& session, CommandCall& call) {
    const JsonFields& args = call.args();
    const std::string action = settingsAction(args);
    Machine& machine = session.machine();

    // Every argument is read before anything happens.
    std::optional<std::string> key;
    std::optional<ItemMode> mode;
    std::optional<std::int64_t> number;
    std::optional<bool> value;
    std::optional<Permission> permission;
    std::optional<ShortcutAction> shortcut;
    if (action == "recordShortcut" || action == "clearShortcut") {
        shortcut = shortcutNamed(args);
    } else if (action == "setNewAppMode") {
        mode = modeNamed(args);
    } else if (action == "setMode") {
        key = args.string("key");
        mode = modeNamed(args);
    } else if (action == "setAutoHide") {
        number = args.integer("seconds", 0, 86400);
    } else if (action == "link") {
        number = args.integer("index", 0, 1000);
    } else if (action == "setHideOnLaunch" || action == "setLaunchAtLogin") {
        value = args.boolean("value");
    } else if (action == "allow" || action == "recheck") {
        permission = permissionNamed(args);
    }

    checkNothingModal(machine);
    if (action == "open") {
        openSettings(machine, call);
        return;
    }
    SimWindow& window = settingsWindowOnScreen(machine);
    if (action == "setMode")
        succeedOrThrow(chooseMode(window, *key, *mode));
    else if (action == "setAutoHide")
        succeedOrThrow(chooseAutoHide(window, *number));
    else if (action == "setNewAppMode")
        succeedOrThrow(chooseNewAppMode(window, *mode));
    else if (action == "recordShortcut")
        succeedOrThrow(pressRecorder(window, *shortcut));
    else if (action == "clearShortcut")
        succeedOrThrow(pressClearShortcut(window, *shortcut));
    else if (action == "setHideOnLaunch")
        succeedOrThrow(flipSwitch(window, SettingsSwitch::hideOnLaunch, *value));
    else if (action == "setLaunchAtLogin")
        succeedOrThrow(flipSwitch(window, SettingsSwitch::launchAtLogin, *value));
    else if (action == "allow")
        succeedOrThrow(pressPermissionButton(window, *permission, PermissionButton::allow));
    else if (action == "recheck")
        succeedOrThrow(pressPermissionButton(window, *permission, PermissionButton::recheck));
    else if (action == "refresh")
        succeedOrThrow(pressRefresh(window));
    else if (action == "link")
        succeedOrThrow(openLink(window, static_cast<std::size_t>(*number)));
    else if (action == "uninstall")
        succeedOrThrow(pressUninstall(window));
}

void runClose(ScriptSession& session, CommandCall& call) {
    const std::string title = call.args().string("title");
    succeedOrThrow(session.machine().closeWindow(title));
}

void runWait(ScriptSession& session, CommandCall& call) {
    SandboxedProcessLauncher& launcher = session.machine().processLauncher();
    if (!launcher.waitForAll(seconds(kLongestWaitSeconds)))
        throw CommandFailure("processes the app started are still running after 10 s");
    call.reply()["processes"] = launcher.processes().size();
}

}  // namespace tuckly::sim
