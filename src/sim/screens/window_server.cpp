#include "sim/screens/window_server.h"

#include <algorithm>

#include "platform/window_list.h"
#include "sim/model/desktop.h"

namespace tuckly::sim {

namespace {

constexpr std::uint32_t kFirstMenuBarID = 1;
constexpr std::uint32_t kFirstAppWindowID = 100;
constexpr std::uint32_t kFirstStatusItemID = 1000;
constexpr std::uint32_t kTucklyPanelID = 2000;
constexpr std::uint32_t kFirstTucklyWindowID = 3000;  // plus the window's number
constexpr std::uint32_t kFirstAppMenuID = 5000;

std::string ownerName(const Desktop& desktop, pid_t pid) {
    return desktop.apps().nameOf(pid).value_or("");
}

// The windows the app processes show themselves, front to back.
std::vector<ServerWindow> shownWindows(const Desktop& desktop) {
    const double mainHeight =
        desktop.screens().empty() ? 0 : desktop.screens().front().frame.height;
    std::vector<ServerWindow> windows;
    for (const ShownWindow& shown : desktop.shownWindows().frontToBack()) {
        ServerWindow window;
        const bool panel = shown.kind == ShownWindowKind::panel;
        window.id = panel ? kTucklyPanelID : kFirstTucklyWindowID + std::uint32_t(shown.number);
        window.kind = panel ? ServerWindowKind::tucklyPanel : ServerWindowKind::tucklyWindow;
        window.bounds = toTopLeft(shown.frame, mainHeight);
        window.owner = shown.owner;
        window.ownerName = ownerName(desktop, shown.owner);
        window.layer = shown.level;
        window.name = shown.title;
        windows.push_back(std::move(window));
    }
    return windows;
}

}  // namespace

Rect appWindowFrame(const Desktop& desktop, int n) {
    const std::vector<ScreenConfig>& screens = desktop.screens();
    const double barHeight = screens.empty() ? 0 : screens.front().menuBarHeight;
    return Rect{120.0 + 36 * n, barHeight + 60.0 + 30 * n, 720, 460};
}

std::vector<ServerWindow> onScreenWindows(const Desktop& desktop) {
    // Tuckly's own windows go first among their levels' windows: the app brings them front
    // as it shows them.
    std::vector<ServerWindow> windows = shownWindows(desktop);

    std::uint32_t menuID = kFirstAppMenuID;
    for (const OpenAppMenu& menu : desktop.openAppMenus()) {
        ServerWindow window;
        window.id = menuID++;
        window.kind = ServerWindowKind::appMenu;
        window.bounds = menu.frame;
        window.owner = menu.owner;
        window.ownerName = ownerName(desktop, menu.owner);
        window.layer = kPopUpMenuWindowLayer;
        windows.push_back(std::move(window));
    }

    // Status items right to left on each bar, as the window server stacks them.
    const std::vector<BarItem> layout = desktop.menuBarLayout();
    std::uint32_t itemID = kFirstStatusItemID;
    for (auto item = layout.rbegin(); item != layout.rend(); ++item) {
        if (!item->onBar)
            continue;
        ServerWindow window;
        window.id = itemID++;
        window.kind = ServerWindowKind::statusItem;
        window.bounds = item->frame;
        window.owner = item->owner;
        window.ownerName = ownerName(desktop, item->owner);
        window.layer = kStatusWindowLayer;
        window.screen = item->screen;
        window.barItem = *item;
        windows.push_back(std::move(window));
    }

    const std::vector<ScreenConfig>& screens = desktop.screens();
    for (std::size_t s = 0; s < screens.size(); ++s) {
        const Rect screen = topLeftFrame(screens, s);
        ServerWindow window;
        window.id = kFirstMenuBarID + std::uint32_t(s);
        window.kind = ServerWindowKind::menuBar;
        window.bounds = Rect{screen.x, screen.y, screen.width, screens[s].menuBarHeight};
        window.owner = kWindowServerPid;
        window.ownerName = kWindowServerName;
        window.layer = kMainMenuWindowLayer;
        window.name = kMenuBarWindowTitle;
        window.screen = int(s);
        windows.push_back(std::move(window));
    }

    // The ordinary apps' windows, the most recently launched in front.
    std::vector<ServerWindow> documents;
    int n = 0;
    for (const RunningApp& app : desktop.apps().apps()) {
        if (app.isTuckly || app.config.policy != ActivationPolicy::regular)
            continue;
        ServerWindow window;
        window.id = kFirstAppWindowID + std::uint32_t(n);
        window.kind = ServerWindowKind::appWindow;
        window.bounds = appWindowFrame(desktop, n);
        window.owner = app.config.pid;
        window.ownerName = app.config.name;
        window.name = app.config.name;
        documents.push_back(std::move(window));
        ++n;
    }
    windows.insert(windows.end(), documents.rbegin(), documents.rend());
    std::stable_sort(
        windows.begin(), windows.end(),
        [](const ServerWindow& a, const ServerWindow& b) { return a.layer > b.layer; });
    return windows;
}

PropertyValue windowInfo(const ServerWindow& window) {
    namespace key = window_info_key;
    PropertyDictionary bounds{{key::boundsX, window.bounds.x},
                              {key::boundsY, window.bounds.y},
                              {key::boundsWidth, window.bounds.width},
                              {key::boundsHeight, window.bounds.height}};
    PropertyDictionary info{{key::number, std::int64_t(window.id)},
                            {key::layer, std::int64_t(window.layer)},
                            {key::bounds, std::move(bounds)},
                            {key::alpha, window.alpha},
                            {key::ownerPID, std::int64_t(window.owner)},
                            {key::ownerName, window.ownerName}};
    if (window.name)
        info[key::name] = *window.name;
    return info;
}

}  // namespace tuckly::sim
