#include "sim/script/state_sections.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "sim/machine.h"
#include "sim/script/desktop_state.h"
#include "sim/script/fault_switches.h"
#include "sim/script/live_state.h"
#include "sim/script/property_json.h"
#include "sim/script/row_state.h"
#include "sim/script/running_app.h"
#include "sim/script/window_json.h"
#include "status/status_controller.h"

namespace tuckly::sim {

namespace {

// The restriction's system item codes run from 0 to 255.
constexpr int kSystemItemCodes = 256;

OrderedJson orNull(const std::optional<std::string>& text) {
    return text ? OrderedJson(*text) : OrderedJson(nullptr);
}

std::string ownerKey(const Machine& machine, pid_t pid) {
    return machine.desktop().apps().keyOf(pid).value_or("process:" + std::to_string(pid));
}

OrderedJson timeNow(const StateSources& sources) {
    return secondsForAnswer(sources.machine.runLoop().now());
}

OrderedJson running(const StateSources& sources) {
    const AppProcess* app = sources.machine.app();
    return app && !app->isTerminated();
}

OrderedJson pid(const StateSources& sources) {
    const AppProcess* app = sources.machine.app();
    return app ? OrderedJson(app->pid()) : OrderedJson(nullptr);
}

// Where the running app runs from; without one, where the next launch will.
OrderedJson bundlePath(const StateSources& sources) {
    const AppProcess* app = sources.machine.app();
    return app ? app->bundlePath() : sources.machine.bundlePath();
}

// Whether that bundle is on the disk: a launch without it puts a fresh copy there first.
OrderedJson bundleInstalled(const StateSources& sources) {
    const auto real = sources.machine.realPath(bundlePath(sources).get<std::string>());
    std::error_code error;
    return real && std::filesystem::exists(*real, error);
}

OrderedJson bundleID(const StateSources& sources) {
    return orNull(sources.machine.bundleIdentifier());
}

OrderedJson isHidden(const StateSources& sources) {
    return sources.controller ? OrderedJson(sources.controller->isHidden()) : OrderedJson(nullptr);
}

OrderedJson showingAll(const StateSources& sources) {
    return sources.controller ? OrderedJson(sources.controller->showingAll())
                              : OrderedJson(nullptr);
}

OrderedJson toggle(const StateSources& sources) {
    const std::optional<StatusItemState> item = sources.machine.toggle();
    if (!item)
        return nullptr;
    OrderedJson toggle = OrderedJson::object();
    const bool symbol =
        item->button && item->button->image && item->button->image->kind == Image::Kind::symbol;
    toggle["symbol"] = symbol ? OrderedJson(item->button->image->name) : OrderedJson(nullptr);
    toggle["tooltip"] = item->button ? OrderedJson(item->button->toolTip) : OrderedJson(nullptr);
    toggle["label"] =
        item->button ? OrderedJson(item->button->accessibilityLabel) : OrderedJson(nullptr);
    return toggle;
}

OrderedJson restriction(const StateSources& sources) {
    const RestrictionStatus status = sources.machine.restriction();
    OrderedJson restriction = OrderedJson::object();
    restriction["available"] = status.available;
    restriction["active"] = status.active;
    if (!status.configuration) {
        restriction["allowedBundleIDs"] = nullptr;
        restriction["allowedSystemItems"] = nullptr;
        restriction["hiddenSystemItems"] = nullptr;
        return restriction;
    }
    const AssessmentConfiguration& configuration = *status.configuration;
    restriction["allowedBundleIDs"] = configuration.allowedBundleIdentifiers;
    restriction["allowedSystemItems"] = configuration.allowedSystemItems;
    // The codes of 0-255 the configuration leaves out: what it hides, easier to read.
    std::vector<bool> allowed(kSystemItemCodes, false);
    for (int code : configuration.allowedSystemItems) {
        if (code >= 0 && code < kSystemItemCodes)
            allowed[static_cast<std::size_t>(code)] = true;
    }
    OrderedJson hidden = OrderedJson::array();
    for (int code = 0; code < kSystemItemCodes; ++code) {
        if (!allowed[static_cast<std::size_t>(code)])
            hidden.push_back(code);
    }
    restriction["hiddenSystemItems"] = hidden;
    return restriction;
}

// The displays as NSScreen reports them, and which one shows the toggle.
OrderedJson screensState(const StateSources& sources) {
    const Desktop& desktop = sources.machine.desktop();
    const std::size_t toggleScreen = std::size_t(desktop.toggleScreen().value_or(0));
    OrderedJson screens = OrderedJson::array();
    for (std::size_t s = 0; s < desktop.screens().size(); ++s) {
        const ScreenConfig& screen = desktop.screens()[s];
        const ScreenRect& f = screen.frame;
        screens.push_back(OrderedJson{{"frame", {f.x, f.y, f.width, f.height}},
                                      {"scale", screen.scale},
                                      {"menuBarHeight", screen.menuBarHeight},
                                      {"toggle", s == toggleScreen}});
    }
    return screens;
}

OrderedJson menubar(const StateSources& sources) {
    OrderedJson items = OrderedJson::array();
    for (const BarItem& item : sources.machine.menuBarItems()) {
        items.push_back(OrderedJson{{"key", item.key},
                                    {"screen", item.screen},
                                    {"x", item.frame.x},
                                    {"width", item.frame.width}});
    }
    return items;
}

OrderedJson alerts(const StateSources& sources) {
    OrderedJson alerts = OrderedJson::array();
    for (const AlertRecord& alert : sources.machine.alerts()) {
        alerts.push_back(OrderedJson{{"message", alert.alert.messageText},
                                     {"informative", alert.alert.informativeText},
                                     {"buttons", alert.buttons},
                                     {"defaultButton", alert.defaultButton()},
                                     {"answer", orNull(alert.answer)},
                                     {"open", alert.isOpen()},
                                     {"aborted", alert.aborted},
                                     {"time", secondsForAnswer(alert.shownAt)}});
    }
    return alerts;
}

// The system's permission prompts, in the order shown.
OrderedJson prompts(const StateSources& sources) {
    OrderedJson list = OrderedJson::array();
    for (const PermissionPrompt& prompt : sources.machine.desktop().permissionPrompts().prompts()) {
        list.push_back(OrderedJson{{"permission", permissionName(prompt.permission)},
                                   {"app", prompt.app},
                                   {"message", prompt.message},
                                   {"informative", prompt.informative},
                                   {"buttons", prompt.buttons},
                                   {"answer", orNull(prompt.answer)},
                                   {"open", prompt.isOpen()},
                                   {"time", secondsForAnswer(prompt.shownAt)}});
    }
    return list;
}

OrderedJson menus(const StateSources& sources) {
    OrderedJson menus = OrderedJson::array();
    for (const MenuRecord& menu : sources.machine.menus()) {
        if (menu.isOpen())
            menus.push_back(OrderedJson{{"key", ownerKey(sources.machine, menu.process)},
                                        {"entries", menu.titles()}});
    }
    // The other apps' menus, opened by a click or a press on their items.
    for (auto& appMenu : appMenusState(sources))
        menus.push_back(std::move(appMenu));
    return menus;
}

OrderedJson windows(const StateSources& sources) {
    const SimWindows* server = sources.machine.windows();
    return server ? windowsToJson(*server) : OrderedJson::array();
}

// The entries of a folder of the simulated disk, by name, sorted; null when it does not exist.
OrderedJson folderEntries(const Machine& machine, const std::string& folder) {
    const auto real = machine.realPath(folder);
    std::error_code error;
    if (!real || !std::filesystem::is_directory(*real, error))
        return nullptr;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(*real, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What the uninstaller touches: "/Applications", the Trash and the home's Library folders.
OrderedJson files(const StateSources& sources) {
    const Machine& machine = sources.machine;
    const std::string& home = machine.desktop().home();
    OrderedJson files = OrderedJson::object();
    files["/Applications"] = folderEntries(machine, "/Applications");
    files[home + "/.Trash"] = folderEntries(machine, home + "/.Trash");
    const std::string library = home + "/Library";
    const OrderedJson folders = folderEntries(machine, library);
    if (folders.is_array()) {
        for (const auto& name : folders) {
            const std::string folder = library + "/" + name.get<std::string>();
            if (OrderedJson entries = folderEntries(machine, folder); entries.is_array())
                files[folder] = std::move(entries);
        }
    }
    return files;
}

OrderedJson processes(const StateSources& sources) {
    OrderedJson list = OrderedJson::array();
    for (const ProcessRecord& process : sources.machine.processLauncher().processes()) {
        list.push_back(OrderedJson{
            {"executable", process.executable},
            {"arguments", process.arguments},
            {"time", secondsForAnswer(process.startTime)},
            {"exited", process.hasExited},
            {"exitStatus",
             process.exitStatus ? OrderedJson(*process.exitStatus) : OrderedJson(nullptr)},
        });
    }
    return list;
}

OrderedJson urls(const StateSources& sources) {
    return sources.machine.desktop().openedURLs();
}

// The file as it is, without setting a corrupted one aside (the app's own read decides what
// happens to it): an absent file is an empty domain, an unreadable one null.
OrderedJson defaults(const StateSources& sources) {
    const std::optional<PropertyDictionary> domain =
        sources.machine.desktop().tucklyDefaults().peek();
    return domain ? toJson(*domain) : OrderedJson(nullptr);
}

OrderedJson logLines(const StateSources& sources) {
    OrderedJson lines = OrderedJson::array();
    for (const LogLine& line : sources.machine.log()) {
        lines.push_back(OrderedJson{{"time", secondsForAnswer(line.time)},
                                    {"process", line.process},
                                    {"message", line.message}});
    }
    return lines;
}

OrderedJson faults(const StateSources& sources) {
    return faultsToJson(sources.machine.faults());
}

}  // namespace

double secondsForAnswer(TimePoint time) {
    return std::round(toSeconds(time) * 1e6) / 1e6;
}

const std::vector<StateSection>& stateSections() {
    static const std::vector<StateSection> sections{
        {"time", timeNow},
        {"running", running},
        {"pid", pid},
        {"bundlePath", bundlePath},
        {"bundleInstalled", bundleInstalled},
        {"bundleID", bundleID},
        {"isHidden", isHidden},
        {"showingAll", showingAll},
        {"toggle", toggle},
        {"restriction", restriction},
        {"screens", screensState},
        {"menubar", menubar},
        {"alerts", alerts},
        {"menus", menus},
        {"pointer", pointerState},
        {"inventory", inventoryState},
        {"lastVisible", lastVisibleState},
        {"temporarilyShown", temporarilyShownState},
        {"liftedForClock", liftedForClockState},
        {"clockCheckInFlight", clockCheckInFlightState},
        {"autoHideArmed", autoHideArmedState},
        {"autoHideAt", autoHideAtState},
        {"presses", pressesState},
        {"row", rowState},
        {"glyphs", glyphsState},
        {"capturing", capturingState},
        {"windows", windows},
        {"defaults", defaults},
        {"faults", faults},
        {"apps", appsState},
        {"permissions", permissionsState},
        {"language", languageState},
        {"prompts", prompts},
        {"controlCenter", controlCenterState},
        {"stats", statsState},
        {"files", files},
        {"processes", processes},
        {"urls", urls},
        {"log", logLines},
    };
    return sections;
}

OrderedJson stateToJson(Machine& machine) {
    const StateSources sources{machine, statusControllerOf(machine)};
    OrderedJson state = OrderedJson::object();
    for (const StateSection& section : stateSections())
        state[std::string(section.name)] = section.write(sources);
    return state;
}

}  // namespace tuckly::sim
