#pragma once

// The windows on the simulated screens, front to back, as the window server lists them: the
// apps' open menus, Tuckly's floating panel (the second row) while shown, every status item's
// window (owned by its app; the clock's and the system items' by the menu-bar agent), each
// screen's "Menubar" window (owned by the window server), Tuckly's Settings and Welcome
// windows while on screen, and the ordinary apps' document windows. Higher levels come first;
// Tuckly's windows stand in front of the others of their level (the last one shown first). The
// window list, the screen capture and the routing of the pointer all read this one list, so
// their answers agree.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/property_value.h"
#include "sim/menubar/menu_bar_layout.h"

namespace tuckly::sim {

class Desktop;

// The window server's own process, owner of the menu bars.
inline constexpr pid_t kWindowServerPid = 88;
inline constexpr const char* kWindowServerName = "Window Server";
inline constexpr const char* kMenuBarWindowTitle = "Menubar";

// Window levels (CGWindowLevelKey values) of the kinds listed.
inline constexpr int kNormalWindowLayer = 0;
inline constexpr int kMainMenuWindowLayer = 24;
inline constexpr int kStatusWindowLayer = 25;
inline constexpr int kPopUpMenuWindowLayer = 101;

enum class ServerWindowKind { appMenu, tucklyPanel, statusItem, menuBar, tucklyWindow, appWindow };

struct ServerWindow {
    std::uint32_t id = 0;
    ServerWindowKind kind = ServerWindowKind::appWindow;
    Rect bounds;  // global top-left points
    double alpha = 1;
    pid_t owner = 0;
    std::string ownerName;
    int layer = kNormalWindowLayer;
    std::optional<std::string> name;  // the title; none for untitled windows
    int screen = 0;                   // the screen it is on (menu bars, status items)
    std::optional<BarItem> barItem;   // status items: the item it shows
};

// Every on-screen window now, front to back. Safe from any thread.
std::vector<ServerWindow> onScreenWindows(const Desktop& desktop);

// A window's entry in CGWindowListCopyWindowInfo's answer.
PropertyValue windowInfo(const ServerWindow& window);

// Where an ordinary app's document window stands: the n-th such app (in launch order) on the
// main display, each one a little lower and to the right of the one before.
Rect appWindowFrame(const Desktop& desktop, int n);

}  // namespace tuckly::sim
