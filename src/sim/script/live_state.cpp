/*
 * Builds sections of the state answer by reading the simulated desktop and the status controller
 * at the moment of the call, changing neither. The pointer, the presses and the open menus come
 * from the machine, so they are answered even without a controller. The other sections depend on
 * the controller and are null when there is none, which keeps "nothing to ask" apart from an empty
 * list or a false flag. Frames are written as [x, y, width, height] throughout.
 */
#include "sim/script/live_state.h"

#include "sim/machine.h"
#include "status/status_controller.h"

namespace tuckly::sim {

namespace {

OrderedJson rectJson(const Rect& frame) {
    return OrderedJson::array({frame.x, frame.y, frame.width, frame.height});
}

OrderedJson framesJson(const std::vector<Rect>& frames) {
    OrderedJson list = OrderedJson::array();
    for (const Rect& frame : frames)
        list.push_back(rectJson(frame));
    return list;
}

// Calls read only when a controller exists, so the lambdas passed in may take it by reference and
// need no null check.
template <class F>
OrderedJson fromController(const StateSources& sources, F read) {
    return sources.controller ? OrderedJson(read(*sources.controller)) : OrderedJson(nullptr);
}

}  // namespace

OrderedJson pointerState(const StateSources& sources) {
    const Desktop& desktop = sources.machine.desktop();
    // The height of the first screen is what toTopLeft needs to convert the pointer's position.
    // With no screens 0 is used, because front() on an empty list is undefined.
    const double mainHeight =
        desktop.screens().empty() ? 0 : desktop.screens().front().frame.height;
    const Point point = toTopLeft(desktop.events().pointer(), mainHeight);
    return OrderedJson::array({point.x, point.y});
}

OrderedJson inventoryState(const StateSources& sources) {
    // Null means no controller. A controller that knows no apps gives an empty array instead.
    if (!sources.controller)
        return nullptr;
    OrderedJson list = OrderedJson::array();
    for (const BarApp& app : sources.controller->inventory()) {
        list.push_back(OrderedJson{{"key", app.bundleID},
                                   {"name", app.name},
                                   {"pid", app.pid},
                                   {"itemCount", app.itemCount},
                                   {"frames", framesJson(app.frames)}});
    }
    return list;
}

OrderedJson lastVisibleState(const StateSources& sources) {
    if (!sources.controller)
        return nullptr;
    // Begun as an object, so that a controller with nothing recorded answers {} and not null.
    OrderedJson seen = OrderedJson::object();
    for (const auto& [key, frames] : sources.controller->lastVisible())
        seen[key] = framesJson(frames);
    return seen;
}

OrderedJson temporarilyShownState(const StateSources& sources) {
    // No controller and nothing temporarily shown both answer null, and the order of the two tests
    // keeps the second from reading through a null pointer.
    if (!sources.controller || !sources.controller->temporarilyShown())
        return nullptr;
    return *sources.controller->temporarilyShown();
}

OrderedJson liftedForClockState(const StateSources& sources) {
    return fromController(sources,
                          [](const StatusController& status) { return status.liftedForClock(); });
}

OrderedJson clockCheckInFlightState(const StateSources& sources) {
    return fromController(
        sources, [](const StatusController& status) { return status.clockCheckInFlight(); });
}

OrderedJson autoHideArmedState(const StateSources& sources) {
    return fromController(sources,
                          [](const StatusController& status) { return status.isAutoHideArmed(); });
}

OrderedJson autoHideAtState(const StateSources& sources) {
    // The deadline is given only while auto-hide is armed. Otherwise the answer is null, in step
    // with autoHideArmedState.
    if (!sources.controller || !sources.controller->isAutoHideArmed())
        return nullptr;
    return secondsForAnswer(sources.controller->autoHideDeadline());
}

OrderedJson pressesState(const StateSources& sources) {
    OrderedJson list = OrderedJson::array();
    for (const ItemPress& press : sources.machine.desktop().appMenus().presses()) {
        list.push_back(OrderedJson{
            {"key", press.key}, {"item", press.itemIndex}, {"time", secondsForAnswer(press.time)}});
    }
    return list;
}

OrderedJson appMenusState(const StateSources& sources) {
    OrderedJson list = OrderedJson::array();
    const Desktop& desktop = sources.machine.desktop();
    for (const OpenAppMenu& menu : desktop.openAppMenus()) {
        // Open menus of ended apps are not listed, so the owner is found.
        const std::optional<RunningApp> owner = desktop.apps().find(menu.owner);
        // Should the owner not be found after all, the name is left empty, while the pid still
        // comes from the menu itself.
        list.push_back(OrderedJson{{"key", menu.key},
                                   {"item", menu.itemIndex},
                                   {"frame", rectJson(menu.frame)},
                                   {"pid", menu.owner},
                                   {"app", owner ? owner->config.name : ""}});
    }
    return list;
}

}  // namespace tuckly::sim
