#include "sim/events/pointer_input.h"

#include "sim/screens/window_server.h"

namespace tuckly::sim {

namespace {

double mainDisplayHeight(const Desktop& desktop) {
    return desktop.screens().empty() ? 0 : desktop.screens().front().frame.height;
}

bool onSomeScreen(const Desktop& desktop, Point point) {
    for (std::size_t i = 0; i < desktop.screens().size(); ++i) {
        if (topLeftFrame(desktop.screens(), i).contains(point))
            return true;
    }
    return false;
}

void placePointer(Machine& machine, Point point) {
    Desktop& desktop = machine.desktop();
    desktop.events().setPointer(toBottomLeft(point, mainDisplayHeight(desktop)));
}

}  // namespace

PointerTarget pointerTargetAt(Machine& machine, Point point) {
    PointerTarget target;
    // The frontmost visible window under the point takes the event, as the window server
    // routes it.
    for (const ServerWindow& window : onScreenWindows(machine.desktop())) {
        if (!window.bounds.contains(point) || window.alpha <= 0)
            continue;
        switch (window.kind) {
            case ServerWindowKind::menuBar:
                return target;  // the bar between items belongs to no process
            case ServerWindowKind::appMenu:
                target.onOpenMenu = true;
                break;
            case ServerWindowKind::statusItem:
                target.barItem = window.barItem;
                break;
            case ServerWindowKind::tucklyPanel:
            case ServerWindowKind::tucklyWindow:
            case ServerWindowKind::appWindow:
                break;
        }
        target.process = window.owner;
        return target;
    }
    return target;
}

CommandError movePointer(Machine& machine, Point point) {
    if (!onSomeScreen(machine.desktop(), point))
        return "the point is on no screen";
    placePointer(machine, point);
    machine.desktop().events().deliver(Event{EventType::mouseMoved, 0},
                                       pointerTargetAt(machine, point).process);
    return std::nullopt;
}

CommandError clickAt(Machine& machine, MouseButton button, Point point,
                     std::uint64_t modifierFlags) {
    Desktop& desktop = machine.desktop();
    if (!onSomeScreen(desktop, point))
        return "the point is on no screen";
    if (machine.openAlert())
        return "an alert is open: answer it first";
    if (machine.openMenu())
        return "a menu is open: choose an entry or dismiss it first";

    placePointer(machine, point);
    const PointerTarget target = pointerTargetAt(machine, point);
    // As on macOS, an open menu closes on the next click outside it.
    if (!target.onOpenMenu)
        desktop.appMenus().closeAll();

    const bool left = button == MouseButton::left;
    const Event down{left ? EventType::leftMouseDown : EventType::rightMouseDown, modifierFlags};
    const Event up{left ? EventType::leftMouseUp : EventType::rightMouseUp, modifierFlags};
    desktop.events().deliver(down, target.process);
    desktop.events().deliver(up, target.process);

    if (!target.barItem)
        return std::nullopt;
    const BarItem& item = *target.barItem;
    if (item.kind == BarItemKind::ownItem) {
        // Only the toggle (Tuckly's first status item) answers clicks.
        if (item.itemIndex == 0 && machine.app() && item.owner == machine.app()->pid())
            return machine.clickToggle(button, modifierFlags);
        return std::nullopt;
    }
    desktop.appMenus().open(OpenAppMenu{.owner = item.owner,
                                        .key = item.key,
                                        .itemIndex = item.itemIndex,
                                        .frame = appMenuFrame(item.frame)});
    return std::nullopt;
}

}  // namespace tuckly::sim
