#pragma once

// What a person does with the mouse on the simulated Mac: moving the pointer and clicking at a
// point, with the consequences a click has on macOS. An event goes to the owner of the
// frontmost window under the point on the window server's list (window_server.h): an app's
// open menu, Tuckly's panel or its Settings and Welcome windows, a status item, an app's
// document window; on the bar between items or on the bare desktop, to no process. A click
// first closes an open app menu it lands outside of; on Tuckly's toggle it is the toggle's
// click; on another app's menu-bar item (a system item, the clock) it opens that item's menu;
// on an open app menu it stays in that menu. The event is then shown to the global monitors of
// every process but the one it went to, so Tuckly's monitors never see clicks on its own
// toggle, panel or windows.

#include <cstdint>
#include <optional>

#include "platform/geometry.h"
#include "sim/machine.h"
#include "sim/model/command_error.h"

namespace tuckly::sim {

// Where an event at a point goes.
struct PointerTarget {
    std::optional<pid_t> process;  // none: the desktop itself (no process's window)
    std::optional<BarItem> barItem;
    bool onOpenMenu = false;
};

// Points are global top-left points (origin at the main display's top-left, y down).
PointerTarget pointerTargetAt(Machine& machine, Point point);

// Moves the pointer there and reports the move to the global mouse-moved monitors.
CommandError movePointer(Machine& machine, Point point);

// Moves the pointer there and clicks (button down and up). Errors: a point on no screen, a
// modal alert or a menu of Tuckly's is open, or a toggle click the machine refuses.
CommandError clickAt(Machine& machine, MouseButton button, Point point,
                     std::uint64_t modifierFlags = 0);

}  // namespace tuckly::sim
