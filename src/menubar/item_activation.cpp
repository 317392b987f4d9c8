#include "menubar/item_activation.h"

#include <algorithm>
#include <limits>

#include "menubar/accessibility_readers.h"
#include "menubar/menu_bar_scanner.h"
#include "menubar/system_items.h"

namespace tuckly {

namespace {

std::optional<pid_t> processWithoutBundle(Workspace& workspace, const BarApp& entry) {
    const std::string name = entry.bundleID.substr(app_key::kProcessPrefix.size());
    std::optional<pid_t> first;
    for (const RunningApplication& app : workspace.runningApplications()) {
        if (app.bundleIdentifier || !app.executablePath ||
            app_key::lastPathComponent(*app.executablePath) != name)
            continue;
        if (app.pid == entry.pid)
            return app.pid;
        if (!first)
            first = app.pid;
    }
    return first;
}

std::optional<pid_t> processWithBundle(Workspace& workspace, const std::string& bundleID) {
    for (const RunningApplication& app :
         workspace.runningApplicationsWithBundleIdentifier(bundleID)) {
        if (!app.isTerminated)
            return app.pid;
    }
    return std::nullopt;
}

bool press(Accessibility& ax, const AXElementRef& element) {
    return ax.performAction(element, kAXPressAction) == kAXErrorSuccess;
}

bool pressSystemItem(Platform& platform, const SystemItem& item, pid_t agentPid) {
    for (const LocatedSystemItem& located : systemMenuBarItems(platform, agentPid)) {
        if (located.item.key == item.key)
            return press(platform.accessibility, located.element);
    }
    return false;
}

// The process's items left to right (ties keep the order they were read in); items whose frame
// is not finite come last, so the ordering only ever compares real numbers.
std::vector<MenuBarItem> leftToRight(std::vector<MenuBarItem> items) {
    const auto position = [](const MenuBarItem& item) {
        return isFiniteFrame(item.frame) ? item.frame.minX()
                                         : std::numeric_limits<double>::infinity();
    };
    std::stable_sort(items.begin(), items.end(), [&](const MenuBarItem& a, const MenuBarItem& b) {
        return position(a) < position(b);
    });
    return items;
}

bool pressApplicationItem(Platform& platform, pid_t pid, int index) {
    std::vector<MenuBarItem> visible = menuBarItems(platform, pid);
    std::erase_if(visible, [](const MenuBarItem& item) { return !isOnMenuBar(item.frame); });
    visible = leftToRight(std::move(visible));
    const std::vector<MenuBarItem> all = leftToRight(menuBarItems(platform, pid));
    if (all.empty())
        return false;

    const MenuBarItem* chosen = &all.front();
    if (index >= 0) {
        const auto at = static_cast<std::size_t>(index);
        if (at < visible.size())
            chosen = &visible[at];
        else if (at < all.size())
            chosen = &all[at];
    }
    return press(platform.accessibility, chosen->element);
}

bool isSystemItemOnMenuBar(Platform& platform, const SystemItem& item, pid_t agentPid) {
    for (const LocatedSystemItem& located : systemMenuBarItems(platform, agentPid)) {
        if (located.item.key == item.key)
            return isOnMenuBar(located.frame);
    }
    return false;
}

// The same choice as pressApplicationItem: an index within the items on the bar is on it; any
// other index presses the leftmost item, which is on the bar when any is.
bool isApplicationItemOnMenuBar(Platform& platform, pid_t pid, int index) {
    std::vector<MenuBarItem> items = menuBarItems(platform, pid);
    const std::size_t all = items.size();
    std::erase_if(items, [](const MenuBarItem& item) { return !isOnMenuBar(item.frame); });
    if (index >= 0 && static_cast<std::size_t>(index) < all)
        return static_cast<std::size_t>(index) < items.size();
    return !items.empty();
}

bool identifiesClock(Accessibility& ax, const AXElementRef& element) {
    return axString(ax, element, ax_attribute::kIdentifier) == kClockIdentifier;
}

}  // namespace

std::optional<pid_t> currentPid(Platform& platform, const BarApp& entry) {
    if (entry.systemItem) {
        auto agent = menuBarAgent(platform.workspace);
        return agent ? std::optional(agent->pid) : std::nullopt;
    }
    if (app_key::isProcessKey(entry.bundleID))
        return processWithoutBundle(platform.workspace, entry);
    return processWithBundle(platform.workspace, entry.bundleID);
}

bool pressItem(Platform& platform, const BarApp& entry, int index) {
    const auto pid = currentPid(platform, entry);
    if (!pid)
        return false;
    if (entry.systemItem)
        return pressSystemItem(platform, *entry.systemItem, *pid);
    return pressApplicationItem(platform, *pid, index);
}

bool isItemOnMenuBar(Platform& platform, const BarApp& entry, int index) {
    const auto pid = currentPid(platform, entry);
    if (!pid)
        return false;
    if (entry.systemItem)
        return isSystemItemOnMenuBar(platform, *entry.systemItem, *pid);
    return isApplicationItemOnMenuBar(platform, *pid, index);
}

bool isClock(Platform& platform, Point point) {
    const auto agent = menuBarAgent(platform.workspace);
    if (!agent)
        return false;
    Accessibility& ax = platform.accessibility;
    const AXElementRef hit = axElementAtPosition(ax, applicationElement(ax, agent->pid), point);
    if (!hit)
        return false;
    if (identifiesClock(ax, hit))
        return true;
    const auto children = axChildren(ax, hit);
    return std::any_of(children.begin(), children.end(),
                       [&](const AXElementRef& child) { return identifiesClock(ax, child); });
}

}  // namespace tuckly
