#include "sim/script/desktop_state.h"

#include "menubar/item_model.h"
#include "sim/localization/bundle_resources.h"
#include "sim/machine.h"
#include "sim/ports/sim_localization.h"
#include "sim/script/property_json.h"

namespace tuckly::sim {

OrderedJson appsState(const StateSources& sources) {
    OrderedJson list = OrderedJson::array();
    for (const RunningApp& app : sources.machine.desktop().apps().apps()) {
        const AppConfig& config = app.config;
        list.push_back(OrderedJson{
            {"pid", config.pid},
            {"key", app.appKey()},
            {"name", config.name},
            {"bundleID", config.bundleID ? OrderedJson(*config.bundleID) : OrderedJson(nullptr)},
            {"bundlePath", app.bundlePath ? OrderedJson(*app.bundlePath) : OrderedJson(nullptr)},
            {"items", config.items.size()},
            {"latencyMs", config.latencyMs},
            {"hung", config.hung},
            {"stallsAfterRequests", config.stallsAfterRequests
                                        ? OrderedJson(*config.stallsAfterRequests)
                                        : OrderedJson(nullptr)},
            {"isTuckly", app.isTuckly},
        });
    }
    return list;
}

OrderedJson permissionsState(const StateSources& sources) {
    const PermissionsConfig permissions = sources.machine.permissions();
    return OrderedJson{{"accessibility", permissions.accessibility},
                       {"screenRecording", permissions.screenRecording}};
}

OrderedJson languageState(const StateSources& sources) {
    AppProcess* app = sources.machine.app();
    const auto resources = findBundleResources(currentExecutable());
    return OrderedJson{
        {"system", sources.machine.desktop().language()},
        {"app", app && !app->isTerminated() ? OrderedJson(app->language()) : OrderedJson(nullptr)},
        {"bundle", resources ? bundleLanguages(*resources) : std::vector<std::string>{}}};
}

// Every item of the catalogue, with its preference value (null when the key is not set).
OrderedJson controlCenterState(const StateSources& sources) {
    OrderedJson list = OrderedJson::array();
    for (const SystemItem& item : systemItemCatalogue()) {
        const std::optional<PropertyValue> value =
            sources.machine.desktop().controlCenterValue(item.ccKey);
        list.push_back(OrderedJson{{"key", item.key},
                                   {"ccKey", item.ccKey},
                                   {"title", item.title},
                                   {"value", value ? toJson(*value) : OrderedJson(nullptr)}});
    }
    return list;
}

namespace {

OrderedJson countsToJson(const ActivityCounts& counts, OrderedJson into = OrderedJson::object()) {
    for (std::size_t i = 0; i < kActivityKinds; ++i)
        into[std::string(kActivityNames[i])] = counts.values[i];
    into["wakeUps"] = counts.wakeUps();
    return into;
}

}  // namespace

// Since the machine started: the sums over Tuckly's launches and over the other apps, then
// each process counted so far, by pid.
OrderedJson statsState(const StateSources& sources) {
    const ActivityCounters& activity = sources.machine.desktop().activity();
    const ActivityCounters::Totals totals = activity.totals();
    OrderedJson processes = OrderedJson::array();
    for (const ActivityCounters::Record& record : activity.records()) {
        processes.push_back(countsToJson(
            record.counts,
            OrderedJson{
                {"pid", record.pid}, {"name", record.name}, {"isTuckly", record.isTuckly}}));
    }
    return OrderedJson{{"tuckly", countsToJson(totals.tuckly)},
                       {"otherApps", countsToJson(totals.otherApps)},
                       {"processes", std::move(processes)}};
}

}  // namespace tuckly::sim
