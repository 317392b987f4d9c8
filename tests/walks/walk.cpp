/*
 * Drives Tuckly on a simulated Mac through a list of actions and stops at the first invariant that
 * breaks. A run builds a fresh machine from a walk's setup, then hands a script session one JSON
 * command line at a time; between actions it reads the machine's state, has the checker judge it,
 * and asks a callback for the next action. That callback either draws an action that suits the
 * state or plays back a recorded one, so random walks and replays share one loop. Shrinking
 * replays ever shorter copies of a failing walk, and the printing functions turn the result into
 * test code.
 */
#include "walks/walk.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

#include "settings/shortcut.h"
#include "sim/machine.h"
#include "sim/process/scratch_folder.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim/script/running_app.h"
#include "sim/script/script_commands.h"
#include "sim/script/script_session.h"
#include "sim/script/state_sections.h"
#include "sim/sim_test_desktop.h"
#include "walks/walk_invariants.h"

namespace tuckly::walks {

namespace {

using sim::DesktopConfig;
using sim::testing::testApp;

// Shared by the app desktopFor adds and the mode randomSetup may store, so that both name the same
// app.
constexpr const char* kOutsideID = "com.example.outside";
// A shrink re-runs the walk at most this often, so that a long failing walk stays bounded.
constexpr int kLongestShrink = 150;

// ---------------------------------------------------------------------------------------------
// The simulated Mac

// The hot key another app holds (⌃⌥K): Tuckly's registration of it is refused.
constexpr std::uint32_t kTakenKeyCode = 0x28;
// The same two modifiers that desktopFor stores as modifier_flag values, here in the encoding a
// hot-key combination uses. The two encodings are not interchangeable, so the key needs both
// forms.
constexpr std::uint32_t kControlOptionKeys = 0x1000 | 0x0800;

// One screen; the menu-bar agent; three apps in /Applications (Beta with two items), a helper
// without a bundle identifier; Wi-Fi and Battery; another app holding ⌃⌥K.
DesktopConfig desktopFor(const WalkSetup& setup) {
    DesktopConfig config;
    config.screens = {sim::ScreenConfig{ScreenRect{0, 0, 1512, 982}, 2, 24}};
    config.apps = {
        testApp(300, "com.apple.MenuBarAgent", "MenuBarAgent",
                "/System/Library/CoreServices/MenuBarAgent.app/Contents/MacOS/MenuBarAgent", {}),
        testApp(101, "com.example.alpha", "Alpha", "/Applications/Alpha.app/Contents/MacOS/Alpha",
                {22}),
        testApp(102, "com.example.beta", "Beta", "/Applications/Beta.app/Contents/MacOS/Beta",
                {22, 30}),
        testApp(103, "com.example.gamma", "Gamma", "/Applications/Gamma.app/Contents/MacOS/Gamma",
                {26}),
        testApp(104, std::nullopt, "helper", "/usr/local/bin/helper", {20}),
    };
    // The setup's modes are stored whether or not this app is added, so a walk can also hold a
    // mode for an app that is not there.
    if (setup.outsideApp)
        config.apps.push_back(testApp(105, kOutsideID, "Outside",
                                      "/Users/ann/Applications/Outside.app/Contents/MacOS/Outside",
                                      {24}));
    config.systemItems = {"wifi", "battery"};
    config.takenHotKeys = {sim::HotKeyCombo{kTakenKeyCode, kControlOptionKeys}};
    // Only the starting delay: a later fault command from systemEvent can change it in the middle
    // of a walk.
    config.faults.activationDelaySeconds = 0.05;
    // The path exists only because WalkRun's constructor makes the "Apps" link under the scratch
    // root; the two must name the same folder.
    if (setup.place == Place::linkedApplications)
        config.bundlePath = "/Apps/Tuckly.app";
    if (setup.place == Place::withoutIdentifier)
        config.bundleID = std::nullopt;

    // A key listed twice in the setup keeps its last mode, as insert_or_assign overwrites the
    // earlier one.
    PropertyDictionary modes;
    for (const auto& [key, mode] : setup.modes)
        modes.insert_or_assign(key, PropertyValue(mode));
    config.defaults["itemModes"] = PropertyValue(std::move(modes));
    config.defaults["hideOnLaunch"] = PropertyValue(setup.hideOnLaunch);
    config.defaults["didShowWelcome"] = PropertyValue(true);
    // Shortcuts set earlier: one to press, one that opens Settings (where the recorders are),
    // and the one another app holds, which stays refused.
    config.defaults["shortcuts"] = PropertyValue(storedShortcuts({
        {ShortcutAction::toggleHiding,
         {.keyCode = 0x04, .modifiers = modifier_flag::control | modifier_flag::option}},
        {ShortcutAction::openSettings,
         {.keyCode = 0x01, .modifiers = modifier_flag::command | modifier_flag::shift}},
        {ShortcutAction::openRow,
         {.keyCode = kTakenKeyCode, .modifiers = modifier_flag::control | modifier_flag::option}},
    }));
    return config;
}

// The apps the system may start during a walk, as the `app` command takes them.
const std::vector<Json>& launchableApps() {
    // Delta is not running when a walk begins, yet randomSetup may already have stored a mode for
    // it, so its launch can meet an existing choice. The tracker has no bundle identifier, like
    // the helper in desktopFor. The pids are fixed and differ from those of the apps running at
    // the start.
    static const std::vector<Json> apps{
        Json{{"pid", 120},
             {"bundleID", "com.example.delta"},
             {"name", "Delta"},
             {"executable", "/Applications/Delta.app/Contents/MacOS/Delta"},
             {"items", Json::array({Json{{"width", 20}}})}},
        Json{{"pid", 121},
             {"name", "tracker"},
             {"executable", "/usr/local/bin/tracker"},
             {"items", Json::array({Json{{"width", 18}}})}},
    };
    return apps;
}

// The state sections the walker and the checker read, as `state` answers them.
Json walkState(sim::Machine& machine) {
    // A section left out here is never written into the state. The functions below read most
    // sections with at(), which throws on a missing key, so a new reader of another section needs
    // its name added here first.
    static const std::set<std::string_view> wanted{
        "time",
        "running",
        "pid",
        "bundlePath",
        "bundleID",
        "isHidden",
        "showingAll",
        "toggle",
        "restriction",
        "screens",
        "menubar",
        "alerts",
        "menus",
        "pointer",
        "temporarilyShown",
        "liftedForClock",
        "clockCheckInFlight",
        "autoHideAt",
        "presses",
        "inventory",
        "row",
        "capturing",
        "windows",
        "defaults",
        "apps",
        "prompts",
        "permissions",
        "stats",
    };
    // The status controller is looked up anew on each call instead of being kept between calls,
    // since a walk can quit and relaunch Tuckly.
    const sim::StateSources sources{machine, sim::statusControllerOf(machine)};
    Json state = Json::object();
    for (const sim::StateSection& section : sim::stateSections()) {
        if (wanted.contains(section.name))
            state[std::string(section.name)] = section.write(sources);
    }
    // The hot keys the system holds for Tuckly now, and those it refuses to anyone, each as
    // [key code, hot-key modifiers]: what the shortcut invariants compare the stored ones with.
    const sim::HotKeyRegistry& hotKeys = machine.desktop().hotKeys();
    auto combos = [](const auto& list) {
        Json out = Json::array();
        for (const sim::HotKeyCombo& combo : list)
            out.push_back(Json::array({combo.keyCode, combo.modifiers}));
        return out;
    };
    // The pid is a number only while there is a Tuckly process to ask about; otherwise the held
    // list is empty, and the taken list is still reported.
    const Json& pid = state.at("pid");
    state["hotKeys"] = Json{
        {"held", pid.is_number() ? combos(hotKeys.heldBy(pid.get<pid_t>())) : Json::array()},
        {"taken", combos(hotKeys.taken())},
    };
    return state;
}

// ---------------------------------------------------------------------------------------------
// Choosing what happens next

std::string line(Json command) {
    // dump() without an indent gives compact text with no line breaks, which keeps one command on
    // one script line.
    return command.dump();
}

std::string advance(double seconds) {
    return line({{"cmd", "advance"}, {"seconds", seconds}});
}

std::string move(double x, double y) {
    return line({{"cmd", "mouse"}, {"event", "move"}, {"x", x}, {"y", y}});
}

// The modifiers field is left out when there are none, so a plain click has the short form seen in
// recorded walks.
std::string press(const char* event, double x, double y,
                  const std::vector<std::string>& modifiers) {
    Json command{{"cmd", "mouse"}, {"event", event}, {"x", x}, {"y", y}};
    if (!modifiers.empty())
        command["modifiers"] = modifiers;
    return line(std::move(command));
}

// Makes exactly one draw, and an option listed twice is twice as likely. The options must not be
// empty, so callers with a list built from the state check it first. The result refers into the
// vector: a temporary, such as the one from shortcutActionNames(), lasts only to the end of the
// statement that uses it.
template <class T>
const T& pick(Choices& choices, const std::vector<T>& options) {
    return options[choices.below(options.size())];
}

std::optional<Json> barItem(const Json& state, const std::string& key) {
    for (const auto& item : state.at("menubar")) {
        if (item.at("key") == key)
            return item;
    }
    return std::nullopt;
}

// Gives nothing when Tuckly is not among the apps, in which case callers cannot tell its bar item
// or menu from the others.
std::optional<std::string> ownKey(const Json& state) {
    for (const auto& running : state.at("apps")) {
        if (running.at("isTuckly").get<bool>())
            return running.at("key").get<std::string>();
    }
    return std::nullopt;
}

// A hand on the toggle: the pointer crosses the bar beside it, rests on it and clicks. Without
// a toggle on the bar the click is the script's own, which the machine refuses.
Action clickToggle(const Json& state, const char* event, std::vector<std::string> modifiers) {
    const auto key = ownKey(state);
    const auto toggle = key ? barItem(state, *key) : std::nullopt;
    if (!toggle)
        return {line({{"cmd", "click"}})};
    // A toggle at x 1368 and 24 wide gives a move to 1367, one point left of it, then a move to
    // and a press at the centre, 1380. The clamp keeps the approach on the screen for an item at
    // the left edge. All three lines form one action, so the invariants are judged after the press
    // and not between the moves.
    const double x = toggle->at("x").get<double>();
    const double centre = x + toggle->at("width").get<double>() / 2;
    return {move(std::max(0.0, x - 1), 12), move(centre, 12), press(event, centre, 12, modifiers)};
}

// The item of another app, the clock or a system item, where a person may click.
Action clickBarItem(Choices& choices, const Json& state) {
    const auto key = ownKey(state);
    // Tuckly's own toggle is left out, as clickToggle covers it. Without an own key no item is
    // excluded. An empty bar turns the click into a short wait, so that the walk still gets an
    // action.
    std::vector<Json> items;
    for (const auto& item : state.at("menubar")) {
        if (!key || item.at("key") != *key)
            items.push_back(item);
    }
    if (items.empty())
        return {advance(0.1)};
    const Json& item = pick(choices, items);
    const double centre = item.at("x").get<double>() + item.at("width").get<double>() / 2;
    return {move(centre, 12), press("leftDown", centre, 12, {})};
}

// Moves without clicking. The pointer stays where it is until a later action moves it, so time can
// pass or the system can change things while it rests on the clock.
Action restOnClock(const Json& state) {
    const auto clock = barItem(state, "clock");
    if (!clock)
        return {advance(0.1)};
    const double x = clock->at("x").get<double>() + clock->at("width").get<double>() / 2;
    return {move(x, 12)};
}

// The list can hold alerts that are already closed, so the first one still open is the one to
// answer.
std::optional<Json> openAlert(const Json& state) {
    for (const auto& alert : state.at("alerts")) {
        if (alert.at("open").get<bool>())
            return alert;
    }
    return std::nullopt;
}

// A menu counts only when it belongs to Tuckly and lists its entries, which chooseInMenu needs to
// pick from.
std::optional<Json> ownMenu(const Json& state) {
    const auto key = ownKey(state);
    for (const auto& menu : state.at("menus")) {
        if (key && menu.at("key") == *key && menu.contains("entries"))
            return menu;
    }
    return std::nullopt;
}

std::optional<Json> settingsWindow(const Json& state) {
    for (const auto& window : state.at("windows")) {
        if (window.at("kind") == "settings" && window.at("visible").get<bool>())
            return window;
    }
    return std::nullopt;
}

// The pids are returned as JSON text so that pick can choose among them; callers parse the chosen
// one back into a number. Callers that end an app or change its items leave the menu-bar agent
// out, while the one that slows apps down may include it.
std::vector<std::string> otherAppPids(const Json& state, bool withAgent) {
    std::vector<std::string> pids;
    for (const auto& running : state.at("apps")) {
        if (running.at("isTuckly").get<bool>() ||
            (!withAgent && running.at("bundleID") == "com.apple.MenuBarAgent"))
            continue;
        pids.push_back(running.at("pid").dump());
    }
    return pids;
}

Action answerAlert(Choices& choices, const Json& alert) {
    std::vector<std::string> buttons;
    for (const auto& button : alert.at("buttons"))
        buttons.push_back(button.get<std::string>());
    return {line({{"cmd", "answer"}, {"button", pick(choices, buttons)}})};
}

Action chooseInMenu(Choices& choices, const Json& menu) {
    std::vector<std::string> entries;
    for (const auto& entry : menu.at("entries")) {
        const std::string title = entry.get<std::string>();
        // The uninstaller starts real processes; the walks stay inside the simulated Mac.
        if (title != "-" && title != "Uninstall Tuckly…")
            entries.push_back(title);
    }
    // With no entry to choose, the menu is dismissed without a draw, because the second test is
    // then skipped. Otherwise one time in eight it is dismissed all the same.
    if (entries.empty() || choices.below(8) == 0)
        return {line({{"cmd", "menu"}, {"dismiss", true}})};
    return {line({{"cmd", "menu"}, {"title", pick(choices, entries)}})};
}

// The keys a walk presses, as the `key` command takes them: shortcuts a person would choose,
// the one another app holds, one the system keeps, a function key alone, and keys a recorder
// refuses (no modifier) or acts on (Escape stops, Delete clears).
const std::vector<Json>& walkKeys() {
    // H, S and K with these modifiers are the three shortcuts desktopFor stores, so pressShortcut
    // has matches from the start. The empty modifier lists are spelled Json::array(), as an empty
    // pair of braces would make a null instead of a list.
    static const std::vector<Json> keys{
        Json{{"key", "H"}, {"modifiers", {"control", "option"}}},
        Json{{"key", "R"}, {"modifiers", {"control", "option"}}},
        Json{{"key", "S"}, {"modifiers", {"command", "shift"}}},
        Json{{"key", "K"}, {"modifiers", {"control", "option"}}},
        Json{{"key", "Space"}, {"modifiers", {"command"}}},
        Json{{"key", "F6"}, {"modifiers", Json::array()}},
        Json{{"key", "J"}, {"modifiers", Json::array()}},
        Json{{"key", "Escape"}, {"modifiers", Json::array()}},
        Json{{"key", "Delete"}, {"modifiers", Json::array()}},
    };
    return keys;
}

std::string keyPress(const Json& press) {
    return line({{"cmd", "key"}, {"key", press.at("key")}, {"modifiers", press.at("modifiers")}});
}

// A stored shortcut's key code and modifier flags, as the defaults hold it; none when it is not
// of that shape.
std::optional<std::pair<std::int64_t, std::uint64_t>> storedKeys(const Json& shortcut) {
    // value() supplies a null for a missing field, and a null fails both type tests, so an
    // incomplete shortcut yields nothing instead of throwing. Turning the names into flags also
    // makes the comparison in pressShortcut independent of the order in which the modifiers are
    // listed.
    if (!shortcut.is_object() || !shortcut.value("keyCode", Json()).is_number_integer() ||
        !shortcut.value("modifiers", Json()).is_array())
        return std::nullopt;
    const auto flags =
        sim::modifierFlagsFromNames(shortcut.at("modifiers").get<std::vector<std::string>>());
    if (!std::holds_alternative<std::uint64_t>(flags))
        return std::nullopt;
    return std::pair{shortcut.at("keyCode").get<std::int64_t>(), std::get<std::uint64_t>(flags)};
}

// A press on the keyboard: mostly one of the shortcuts Tuckly has stored (wherever the focus is,
// the system gives it to the hot key), else any key of walkKeys().
Action pressShortcut(Choices& choices, const Json& state) {
    const Json& defaults = state.at("defaults");
    // When the defaults are not an object this is a null, whose items() is empty: the loop below
    // then finds no match and the press falls back to walkKeys().
    const Json stored = defaults.is_object() ? defaults.value("shortcuts", Json::object()) : Json();
    std::vector<Json> presses;
    for (const Json& press : walkKeys()) {
        const auto code = keyCodeNamed(press.at("key").get<std::string>());
        const auto keys =
            storedKeys(Json{{"keyCode", code.value_or(0)}, {"modifiers", press.at("modifiers")}});
        // A key is added once for each action that has it stored, so two actions sharing a
        // shortcut double its chance.
        for (const auto& [action, shortcut] : stored.items()) {
            if (keys && storedKeys(shortcut) == keys)
                presses.push_back(press);
        }
    }
    // A matching shortcut is pressed two times in three. The remaining third draws from the whole
    // list, which can still give a stored one.
    if (!presses.empty() && choices.below(3) != 0)
        return {keyPress(pick(choices, presses))};
    return {keyPress(pick(choices, walkKeys()))};
}

std::vector<std::string> shortcutActionNames() {
    return {"toggleHiding", "showEverything", "openRow", "openSettings"};
}

// Sections without recorders count as having an empty list, so every section of the window can be
// asked alike.
bool recorderRecords(const Json& view) {
    for (const auto& section : view.at("sections")) {
        for (const auto& recorder : section.value("recorders", Json::array())) {
            if (recorder.at("recording").get<bool>())
                return true;
        }
    }
    return false;
}

// The Shortcuts section and the choice for new apps: a recorder pressed (another one may be
// recording), a clear button (refused when nothing is set), a mode chosen ("always" is not
// offered and is refused).
Action shortcutsInSettings(Choices& choices) {
    static const std::vector<std::string> newAppModes{"shown", "toggled", "always"};
    // Half of the draws press a recorder, a quarter clear a shortcut and a quarter set the mode
    // for new apps. Pressing is favoured because inSettings types keys only while a recorder is
    // recording.
    switch (choices.below(4)) {
        case 0:
        case 1:
            return {line({{"cmd", "settings"},
                          {"action", "recordShortcut"},
                          {"shortcut", pick(choices, shortcutActionNames())}})};
        case 2:
            return {line({{"cmd", "settings"},
                          {"action", "clearShortcut"},
                          {"shortcut", pick(choices, shortcutActionNames())}})};
        default:
            return {line({{"cmd", "settings"},
                          {"action", "setNewAppMode"},
                          {"mode", pick(choices, newAppModes)}})};
    }
}

// Chooses from the window as it is shown now, since the rows and the recording state come from its
// view. While a recorder records, three times in four a key is typed; the remaining quarter goes
// through the switch, so that other controls, another recorder or the close button are also used
// during a recording.
Action inSettings(Choices& choices, const Json& window) {
    const Json& view = window.at("view");
    // A person who pressed a recorder types the shortcut next, most of the time.
    if (recorderRecords(view) && choices.below(4) != 0)
        return {keyPress(pick(choices, walkKeys()))};
    switch (choices.below(9)) {
        case 0:
        case 1: {
            std::vector<std::string> keys;
            for (const auto& section : view.at("sections")) {
                // The section is found by its visible header. If that text changes in Settings,
                // this string must change too, or the list stays empty and these draws only
                // refresh the window, leaving modes untouched without any failure to show it.
                if (section.contains("rows") &&
                    section.value("header", "") == "Choose what to hide")
                    for (const auto& row : section.at("rows"))
                        keys.push_back(row.at("key").get<std::string>());
            }
            if (keys.empty())
                return {line({{"cmd", "settings"}, {"action", "refresh"}})};
            static const std::vector<std::string> modes{"shown", "toggled", "always"};
            return {line({{"cmd", "settings"},
                          {"action", "setMode"},
                          {"key", pick(choices, keys)},
                          {"mode", pick(choices, modes)}})};
        }
        case 2: {
            // Steps of 11 and 25 seconds in passTime each outlast the delays of 5 and 10 on their
            // own; 30 and 60 need several waits, for instance 25 and then 6 for the first.
            static const std::vector<int> delays{0, 5, 10, 30, 60};
            return {line({{"cmd", "settings"},
                          {"action", "setAutoHide"},
                          {"seconds", pick(choices, delays)}})};
        }
        case 3:
            return {line({{"cmd", "settings"},
                          {"action", "setHideOnLaunch"},
                          {"value", choices.below(2) == 0}})};
        case 4:
            return {line({{"cmd", "settings"}, {"action", "refresh"}})};
        case 5:
        case 6:
        case 7:
            return shortcutsInSettings(choices);
        default:
            return {line({{"cmd", "close"}, {"title", window.at("title")}})};
    }
}

std::string typeKey(const char* key) {
    return line({{"cmd", "type"}, {"key", key}});
}

// A person at the keyboard in a row opened from it: a few letters of a name shown, the arrows,
// Return, Space, Tab, Delete, or Escape (once or twice).
Action typeInRow(Choices& choices, const Json& row) {
    std::vector<std::string> names;
    for (const auto& button : row.at("buttons")) {
        if (button.at("kind") == "item")
            names.push_back(button.at("tooltip").get<std::string>());
    }
    switch (choices.below(9)) {
        case 0:
        case 1: {
            if (names.empty())
                return {line({{"cmd", "type"}, {"text", choices.below(2) == 0 ? "x" : "o"}})};
            const std::string& name = pick(choices, names);
            // The remainder keeps the start inside the name. For "Alpha" below(6) gives 0 to 5,
            // and 5 wraps to 0; a start of 3 with a length of 3 yields "ha", as substr stops at
            // the end. For an empty name the start is 0 and the typed text becomes "o" below.
            const std::size_t from =
                choices.below(name.size() + 1) % std::max<std::size_t>(name.size(), 1);
            // Letters only: a space typed while an item is highlighted picks it (Space does that).
            std::string letters = name.substr(from, 1 + choices.below(3));
            std::erase(letters, ' ');
            return {line({{"cmd", "type"}, {"text", letters.empty() ? "o" : letters}})};
        }
        case 2:
            return {typeKey("Right")};
        case 3:
            return {typeKey("Left")};
        case 4:
            return {typeKey(choices.below(2) == 0 ? "Return" : "Space")};
        case 5:
            return {typeKey(choices.below(2) == 0 ? "Tab" : "Delete")};
        case 6:
            return {typeKey("Escape")};
        case 7:
            // Both presses belong to one action, so no other event can be drawn between them.
            return {typeKey("Escape"), typeKey("Escape")};
        default:
            return {advance(0.1)};
    }
}

Action inRow(Choices& choices, const Json& row) {
    // The row's "key" flag decides who is acting: a row with it set is typed in three times in
    // four. In the remaining quarter, and for a row without it, the buttons are pressed directly.
    if (row.value("key", false) && choices.below(4) != 0)
        return typeInRow(choices, row);
    std::vector<Json> items;
    for (const auto& button : row.at("buttons")) {
        if (button.at("kind") == "item")
            items.push_back(button.at("tag"));
    }
    // Two times in three an item is picked by its tag; otherwise, or when the row shows no items,
    // one of its controls is pressed, with "showAll" twice as likely as "settings".
    if (!items.empty() && choices.below(3) != 0)
        return {line({{"cmd", "row"}, {"tag", pick(choices, items)}})};
    static const std::vector<std::string> controls{"showAll", "showAll", "settings"};
    return {line({{"cmd", "row"}, {"button", pick(choices, controls)}})};
}

// What the system does meanwhile: apps start, end, slow down and add, remove or resize items,
// Control Center items are switched on and off, permissions and the restriction's behaviour
// change.
Action systemEvent(Choices& choices, const Json& state) {
    // Two of the eleven draws, the first and the last, launch an app, which offsets the quits and
    // keeps apps on the bar during a long walk.
    switch (choices.below(11)) {
        case 0:
            return {line(
                {{"cmd", "app"}, {"action", "launch"}, {"app", pick(choices, launchableApps())}})};
        case 1: {
            const auto pids = otherAppPids(state, /*withAgent=*/false);
            if (pids.empty())
                return {advance(0.5)};
            return {line(
                {{"cmd", "app"}, {"action", "quit"}, {"pid", Json::parse(pick(choices, pids))}})};
        }
        case 2: {
            // No empty check is needed here, unlike in the quit and items cases: the agent is in
            // the list, and walks never quit it.
            const auto pids = otherAppPids(state, /*withAgent=*/true);
            // Half of the draws set no latency, and four in five are not hung, so a slowed or hung
            // app often recovers when a later event chooses it again.
            static const std::vector<double> latencies{0, 0, 40, 400};
            return {line({{"cmd", "app"},
                          {"action", "respond"},
                          {"pid", Json::parse(pick(choices, pids))},
                          {"latencyMs", pick(choices, latencies)},
                          {"hung", choices.below(5) == 0}})};
        }
        case 3: {
            // Granted two times in three, withdrawn otherwise. The draws sit in a braced list,
            // which is evaluated from left to right, so the permission is drawn before its value
            // and a seed gives the same event with any compiler.
            static const std::vector<std::string> permissions{"accessibility", "screenRecording"};
            return {
                line({{"cmd", "permission"}, {pick(choices, permissions), choices.below(3) != 0}})};
        }
        case 4:
        case 5: {
            // The baseline from desktopFor is listed twice to stay common. With the longer delays
            // further actions can be drawn while an activation is still pending.
            static const std::vector<double> delays{0, 0.05, 0.05, 0.3, 0.8, 1.5};
            return {line({{"cmd", "fault"}, {"activationDelaySeconds", pick(choices, delays)}})};
        }
        case 6:
            // Sets the fault one time in three and clears it otherwise. It lasts from one action
            // to the next until another draw clears it; configurationFails below works the same
            // way.
            return {line({{"cmd", "fault"}, {"activationRefused", choices.below(3) == 0}})};
        case 7:
            return {line({{"cmd", "fault"}, {"configurationFails", choices.below(3) == 0}})};
        case 8: {
            const auto pids = otherAppPids(state, /*withAgent=*/false);
            if (pids.empty())
                return {advance(0.5)};
            // Kept as JSON text and parsed when chosen, so that "[]", which removes every item of
            // the app, is written like the others.
            static const std::vector<std::string> itemLists{
                "[]", R"([{"width":22}])", R"([{"width":40}])", R"([{"width":22},{"width":30}])"};
            return {line({{"cmd", "app"},
                          {"action", "items"},
                          {"pid", Json::parse(pick(choices, pids))},
                          {"items", Json::parse(pick(choices, itemLists))}})};
        }
        case 9: {
            static const std::vector<std::string> items{"wifi", "bluetooth", "battery", "volume"};
            static const std::vector<std::string> values{"18", "8", "null"};
            return {line({{"cmd", "controlCenter"},
                          {"item", pick(choices, items)},
                          {"value", Json::parse(pick(choices, values))}})};
        }
        default:
            return {line(
                {{"cmd", "app"}, {"action", "launch"}, {"app", pick(choices, launchableApps())}})};
    }
}

Action passTime(Choices& choices) {
    static const std::vector<double> steps{0.05, 0.1, 0.3, 0.6, 1, 2, 4, 6, 11, 25};
    return {advance(pick(choices, steps))};
}

// What a person or the system does next, for the state the Mac is in now.
Action nextAction(Choices& choices, const Json& state) {
    // What blocks a person comes first: an open alert leaves only its answer, a wait or a system
    // event, and is answered five times in six. The order of the tests below is the order of
    // precedence, and the general choice is reached only when Tuckly is running with no alert and
    // no menu of its own open.
    if (const auto alert = openAlert(state)) {
        if (choices.below(6) != 0)
            return answerAlert(choices, *alert);
        return choices.below(2) == 0 ? passTime(choices) : systemEvent(choices, state);
    }
    for (const auto& prompt : state.at("prompts")) {
        // Each open prompt is answered one time in three. Otherwise the walk goes on below with
        // the prompt still open, so actions are also tried while the system waits for an answer.
        if (prompt.at("open").get<bool>() && choices.below(3) == 0) {
            static const std::vector<std::string> buttons{"Open System Settings", "Deny"};
            return {line({{"cmd", "prompt"}, {"button", pick(choices, buttons)}})};
        }
    }
    if (const auto menu = ownMenu(state))
        return chooseInMenu(choices, *menu);
    if (!state.at("running").get<bool>()) {
        // After a quit Tuckly is relaunched three times in four; the rest lets time pass or the
        // system change while it is away.
        if (choices.below(4) != 0)
            return {line({{"cmd", "launch"}})};
        return choices.below(2) == 0 ? passTime(choices) : systemEvent(choices, state);
    }

    const Json& row = state.at("row");
    const auto settings = settingsWindow(state);
    // The number of case labels sets the weight: a plain click on the toggle has 3 chances in 20,
    // and the default has the 3 numbers left over, 17 to 19. Adding a case takes its share from
    // the default and changes what an existing seed replays.
    switch (choices.below(20)) {
        case 0:
        case 1:
        case 2:
            return clickToggle(state, "leftDown", {});
        case 3:
            return clickToggle(state, "leftDown", {"option"});
        case 4:
            return clickToggle(state, "rightDown", {});
        case 5:
            return clickToggle(state, "leftDown", {"control"});
        case 6:
            // An open row is used; a closed one is opened from the keyboard or by a right-click
            // with equal chance. Only the first kind leads to the typing in inRow.
            if (row.at("visible").get<bool>())
                return inRow(choices, row);
            if (choices.below(2) == 0)
                return {line({{"cmd", "click"}, {"button", "keyboard"}})};
            return clickToggle(state, "rightDown", {});
        case 7: {
            std::vector<std::string> keys;
            for (const auto& running : state.at("apps")) {
                // Apps without an item on the bar are passed over, as there would be nothing of
                // theirs to pick.
                if (!running.at("isTuckly").get<bool>() && running.at("items") != 0)
                    keys.push_back(running.at("key").get<std::string>());
            }
            if (keys.empty())
                return passTime(choices);
            return {line({{"cmd", "pick"}, {"key", pick(choices, keys)}})};
        }
        case 8:
        case 9:
            return restOnClock(state);
        case 10:
            return choices.below(2) == 0 ? Action{move(300, 600)} : Action{move(10, 12)};
        case 11:
            if (choices.below(2) == 0)
                return {move(300, 600), press("leftDown", 300, 600, {})};
            return clickBarItem(choices, state);
        case 12:
        case 13:
            if (settings)
                return inSettings(choices, *settings);
            return systemEvent(choices, state);
        case 14:
            return systemEvent(choices, state);
        case 15:
            // One draw in eighty quits Tuckly, a quarter of one case in twenty, so most of a
            // walk's forty actions run with it open.
            if (choices.below(4) == 0)
                return {line({{"cmd", "quit"}})};
            return systemEvent(choices, state);
        case 16:
            return pressShortcut(choices, state);
        default:
            return passTime(choices);
    }
}

// The third argument makes the parser return a discarded value instead of throwing, which becomes
// nothing here.
std::optional<Json> parsedOrNull(const std::string& text) {
    Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    return parsed.is_discarded() ? std::nullopt : std::optional<Json>(std::move(parsed));
}

// ---------------------------------------------------------------------------------------------
// Running a walk

// One simulated Mac for one walk, driven as the script mode's client: the next action is
// chosen (or read) when every earlier line has been answered and nothing is due.
class WalkRun {
  public:
    explicit WalkRun(const WalkSetup& setup) : setup_(setup) {
        // The link must exist before the machine is built on this folder. Its target is relative,
        // so it leads to "Applications" inside the scratch root and not to that of the computer
        // running the test.
        if (setup.place == Place::linkedApplications)
            std::filesystem::create_directory_symlink("Applications", root_.path() / "Apps");
        machine_ = std::make_unique<sim::Machine>(loop_, desktopFor(setup), root_.path());
    }

    using NextAction = std::function<std::optional<Action>(const Json& state)>;

    // The session calls source whenever it wants a line, and the whole walk advances inside that
    // call: it hands out the queued lines of an action, then checks the result and asks next for
    // another. Returning nothing ends the session.
    WalkOutcome run(const NextAction& next) {
        WalkOutcome outcome{Walk{setup_, {}}, std::nullopt};
        InvariantChecker checker(setup_);
        std::deque<std::string> queued;
        std::vector<Json> answers;
        std::size_t firstAnswer = 0;
        auto source = [&]() -> std::optional<std::string> {
            if (outcome.violation)
                return std::nullopt;
            if (queued.empty()) {
                const Json state = walkState(*machine_);
                auto& actions = outcome.walk.actions;
                if (!actions.empty()) {
                    // Only the answers since firstAnswer belong to the last action. If the launch
                    // gave one answer and a click on the toggle three, the click's own are numbers
                    // 1 to 3, counted from 0.
                    const std::vector<Json> own(answers.begin() + std::ptrdiff_t(firstAnswer),
                                                answers.end());
                    outcome.violation =
                        checker.afterAction(actions.size() - 1, actions.back(), own, state);
                    if (outcome.violation)
                        return std::nullopt;
                }
                std::optional<Action> action = next(state);
                // An empty action ends the walk as well: it would leave the queue empty, and the
                // line taken from its front below would not exist.
                if (!action || action->empty())
                    return std::nullopt;
                // Recorded before its lines run, so after a violation the walk ends with the
                // action that caused it. shrink relies on this to cut off the tail.
                actions.push_back(*action);
                firstAnswer = answers.size();
                queued.assign(action->begin(), action->end());
            }
            std::string text = std::move(queued.front());
            queued.pop_front();
            return text;
        };
        auto sink = [&answers](const sim::OrderedJson& answer) {
            // An answer that cannot be parsed is kept as null instead of being dropped, so the
            // count that firstAnswer relies on stays right.
            answers.push_back(parsedOrNull(answer.dump()).value_or(Json()));
        };
        sim::ScriptSession session(loop_, *machine_, source, sink, sim::scriptCommands());
        session.run();
        // The last action was already checked when source asked for one more. This final check
        // reports the number of actions as its index, one past the last, and is skipped when a
        // violation has been found.
        if (!outcome.violation)
            outcome.violation = checker.afterEnd(outcome.walk.actions.size(), walkState(*machine_));
        return outcome;
    }

  private:
    // The order matters: machine_ is built from root_ and loop_, and members are destroyed in
    // reverse, so the machine goes while both still exist.
    WalkSetup setup_;
    sim::ScratchFolder root_{"tuckly-walk"};
    sim::MockRunLoop loop_;
    std::unique_ptr<sim::Machine> machine_;
};

WalkSetup randomSetup(Choices& choices) {
    WalkSetup setup;
    // Eight walks in ten run from the ordinary place, and one in ten from each of the two special
    // ones.
    switch (choices.below(10)) {
        case 0:
            setup.place = Place::linkedApplications;
            break;
        case 1:
            setup.place = Place::withoutIdentifier;
            break;
        default:
            setup.place = Place::applications;
    }
    setup.outsideApp = choices.below(4) == 0;
    static const std::vector<std::string> keys{"com.example.alpha", "com.example.beta",
                                               "com.example.gamma", "com.example.delta",
                                               kOutsideID};
    // An empty mode stores nothing for the app, one time in five; "toggled" is listed twice
    // because it is the mode that hiding acts on.
    static const std::vector<std::string> modes{"", "shown", "toggled", "toggled", "always"};
    for (const auto& key : keys) {
        const std::string& mode = pick(choices, modes);
        if (!mode.empty())
            setup.modes.emplace_back(key, mode);
    }
    setup.hideOnLaunch = choices.below(2) == 0;
    return setup;
}

// The names must match the enumerators exactly, as asTestCode prints them after "walks::Place::".
// A new place needs its own case, since the default prints "applications" and the printed test
// would then start from another setup.
const char* placeName(Place place) {
    switch (place) {
        case Place::linkedApplications:
            return "linkedApplications";
        case Place::withoutIdentifier:
            return "withoutIdentifier";
        default:
            return "applications";
    }
}

// A string literal that holds the text as it is.
std::string rawLiteral(const std::string& text) {
    // Raw, so that the quotes of the JSON need no backslashes and the printed lines read like
    // those in the kept tests.
    return "R\"(" + text + ")\"";
}

}  // namespace

// The setup and the actions are drawn from the same choices, setup first, so one seed settles
// both. The walk ends after the given number of actions, or earlier when the choices run out.
WalkOutcome randomWalk(Choices& choices, std::size_t actions) {
    const WalkSetup setup = randomSetup(choices);
    WalkRun run(setup);
    std::size_t count = 0;
    return run.run([&](const Json& state) -> std::optional<Action> {
        if (count == actions || choices.exhausted())
            return std::nullopt;
        ++count;
        // Every walk starts with Tuckly's launch.
        if (count == 1)
            return Action{line({{"cmd", "launch"}})};
        return nextAction(choices, state);
    });
}

// The state is ignored: the recorded lines are sent as they were, with their coordinates, even
// where a shorter walk has left the Mac in a different state. The run stops at the first
// violation, so the walk it returns can be shorter than the one given.
WalkOutcome replay(const Walk& walk) {
    WalkRun run(walk.setup);
    std::size_t next = 0;
    return run.run([&](const Json&) -> std::optional<Action> {
        if (next == walk.actions.size())
            return std::nullopt;
        return walk.actions[next++];
    });
}

// Removes runs of actions for as long as the same invariant still breaks, with large pieces first.
// Eight actions are tried in pieces of 4, then 2, then 1. The setup is left as it is, and a walk
// from which nothing can be removed comes back unchanged.
Walk shrink(const Walk& failing, const std::string& invariant) {
    int runs = 0;
    Walk best = failing;
    // True when the candidate still breaks the invariant; best becomes it, up to the failure.
    auto keepIfFailing = [&](const Walk& candidate) {
        ++runs;
        const WalkOutcome outcome = replay(candidate);
        // A different invariant does not count, or the shrunk walk could end up showing another
        // failure than the one reported.
        if (!outcome.violation || outcome.violation->invariant != invariant)
            return false;
        best = outcome.walk;
        return true;
    };
    for (std::size_t chunk = std::max<std::size_t>(1, best.actions.size() / 2);; chunk /= 2) {
        bool dropped = true;
        while (dropped && runs < kLongestShrink) {
            dropped = false;
            for (std::size_t start = 0; start < best.actions.size() && runs < kLongestShrink;
                 start += chunk) {
                Walk candidate = best;
                const auto first = candidate.actions.begin() + std::ptrdiff_t(start);
                // The last piece may be short: with 5 actions, pieces of 2 and a start of 4, only
                // one action is erased.
                candidate.actions.erase(
                    first, first + std::ptrdiff_t(std::min(chunk, best.actions.size() - start)));
                // An empty candidate is skipped without using up a run. After a success the scan
                // starts again from the front at the same size, because best has changed and an
                // earlier piece may now be removable. Each success makes best shorter, so this
                // comes to an end.
                if (!candidate.actions.empty() && keepIfFailing(candidate)) {
                    dropped = true;
                    break;
                }
            }
        }
        // The test must come before the halving: a piece of size 0 would never move the start
        // forward.
        if (chunk == 1 || runs >= kLongestShrink)
            break;
    }
    return best;
}

// Writes only the body of a test, so the TEST line with a fitting name is added by hand when a
// walk is kept.
std::string asTestCode(const Walk& walk) {
    std::ostringstream code;
    code << "    const walks::Walk walk{\n"
         << "        {walks::Place::" << placeName(walk.setup.place) << ", /*outsideApp=*/"
         << (walk.setup.outsideApp ? "true" : "false") << ",\n         {";
    for (std::size_t i = 0; i < walk.setup.modes.size(); ++i)
        code << (i ? ", " : "") << "{\"" << walk.setup.modes[i].first << "\", \""
             << walk.setup.modes[i].second << "\"}";
    code << "},\n         /*hideOnLaunch=*/" << (walk.setup.hideOnLaunch ? "true" : "false")
         << "},\n        {\n";
    // Lines stay grouped by action, because the invariants are checked after an action and not
    // after each line; splitting a group would add checks the original walk did not have.
    for (const Action& action : walk.actions) {
        code << "            {";
        for (std::size_t i = 0; i < action.size(); ++i)
            code << (i ? ",\n             " : "") << rawLiteral(action[i]);
        code << "},\n";
    }
    code << "        }};\n"
         << "    walks::expectNoViolation(walks::replay(walk));\n";
    return code.str();
}

// The violation comes from the original walk, so its action number counts in that walk and can be
// larger than the number of actions in the shrunk one printed below it.
std::string describeFailure(std::uint64_t seed, const Violation& violation, const Walk& shrunk) {
    std::ostringstream text;
    text << "walk seed " << seed << ": " << violation.invariant << " broke after action "
         << violation.action << ": " << violation.message << "\n"
         << "shrunk to " << shrunk.actions.size() << " actions; as a test:\n"
         << asTestCode(shrunk);
    return text.str();
}

}  // namespace tuckly::walks
