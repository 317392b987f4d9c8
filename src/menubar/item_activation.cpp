#include "menubar/item_activation.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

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

std::optional<LocatedSystemItem> findSystemItem(Platform& platform, const SystemItem& item,
                                                pid_t agentPid) {
    for (LocatedSystemItem& located : systemMenuBarItems(platform, agentPid)) {
        if (located.item.key == item.key)
            return std::move(located);
    }
    return std::nullopt;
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

// The item a pick at `index` means: the index-th of the items on the bar, left to right; past
// those, the index-th of all of them; otherwise the leftmost.
std::optional<MenuBarItem> chooseApplicationItem(Platform& platform, pid_t pid, int index) {
    std::vector<MenuBarItem> visible = menuBarItems(platform, pid);
    std::erase_if(visible, [](const MenuBarItem& item) { return !isOnMenuBar(item.frame); });
    visible = leftToRight(std::move(visible));
    std::vector<MenuBarItem> all = leftToRight(menuBarItems(platform, pid));
    if (all.empty())
        return std::nullopt;
    if (index >= 0) {
        const auto at = static_cast<std::size_t>(index);
        if (at < visible.size())
            return std::move(visible[at]);
        if (at < all.size())
            return std::move(all[at]);
    }
    return std::move(all.front());
}

// The item pressItem presses for `index` (a system item: its item).
std::optional<MenuBarItem> chooseItem(Platform& platform, const BarApp& entry, int index) {
    const auto pid = currentPid(platform, entry);
    if (!pid)
        return std::nullopt;
    if (entry.systemItem) {
        auto located = findSystemItem(platform, *entry.systemItem, *pid);
        if (!located)
            return std::nullopt;
        return MenuBarItem{located->element, located->frame};
    }
    return chooseApplicationItem(platform, *pid, index);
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
    const auto chosen = chooseItem(platform, entry, index);
    return chosen && press(platform.accessibility, chosen->element);
}

bool isItemOnMenuBar(Platform& platform, const BarApp& entry, int index) {
    const auto chosen = chooseItem(platform, entry, index);
    return chosen && isOnMenuBar(chosen->frame);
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
