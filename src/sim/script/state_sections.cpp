#include "sim/script/state_sections.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "sim/defaults/plist_codec.h"
#include "sim/machine.h"
#include "sim/script/fault_switches.h"
#include "sim/script/property_json.h"
#include "sim/script/running_app.h"
#include "status/status_controller.h"

namespace tuckly::sim {

namespace {

// The restriction's system item codes run from 0 to 255.
constexpr int kSystemItemCodes = 256;

OrderedJson orNull(const std::optional<std::string>& text) {
    return text ? OrderedJson(*text) : OrderedJson(nullptr);
}

std::string ownerKey(const Machine& machine, pid_t pid) {
    if (auto app = machine.desktop().apps().find(pid))
        return app->appKey();
    return "process:" + std::to_string(pid);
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
                                     {"answer", orNull(alert.answer)},
                                     {"open", alert.isOpen()},
                                     {"aborted", alert.aborted},
                                     {"time", secondsForAnswer(alert.shownAt)}});
    }
    return alerts;
}

OrderedJson menus(const StateSources& sources) {
    OrderedJson menus = OrderedJson::array();
    for (const MenuRecord& menu : sources.machine.menus()) {
        if (menu.isOpen())
            menus.push_back(OrderedJson{{"key", ownerKey(sources.machine, menu.process)},
                                        {"entries", menu.titles()}});
    }
    return menus;
}

OrderedJson windows(const StateSources&) {
    return OrderedJson::array();
}

// The file as it is, without going through the domain (which would set a corrupted file
// aside): an absent file is an empty domain, an unreadable one null.
OrderedJson defaults(const StateSources& sources) {
    const std::filesystem::path file = sources.machine.defaultsFile();
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return OrderedJson::object();
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    const std::optional<PropertyDictionary> domain = parsePropertyList(bytes.str());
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
        {"time", timeNow},          {"running", running},   {"pid", pid},
        {"bundlePath", bundlePath}, {"bundleID", bundleID}, {"isHidden", isHidden},
        {"showingAll", showingAll}, {"toggle", toggle},     {"restriction", restriction},
        {"menubar", menubar},       {"alerts", alerts},     {"menus", menus},
        {"windows", windows},       {"defaults", defaults}, {"faults", faults},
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
