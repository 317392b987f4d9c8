#include "menubar/system_items.h"

#include <algorithm>

#include "menubar/accessibility_readers.h"

namespace tuckly {

namespace {

// The Control Center marks an item shown in the menu bar with this bit of its value.
constexpr std::int64_t kShownInMenuBarBit = 2;

bool isSelectedInPreferences(Preferences& preferences, const SystemItem& row) {
    const auto value =
        preferences.copyValue(row.ccKey, kControlCenterDomain, PreferencesUser::currentUser,
                              PreferencesHost::currentHost);
    const std::int64_t* flags = value ? value->get<std::int64_t>() : nullptr;
    return flags && (*flags & kShownInMenuBarBit) != 0;
}

// The elements a child of the agent's status-item area stands for: a group's own children,
// or else the child itself.
std::vector<AXElementRef> examinedElements(Accessibility& ax, const AXElementRef& child) {
    if (axString(ax, child, ax_attribute::kRole) == kAXGroupRole)
        return axChildren(ax, child);
    return {child};
}

Image systemItemIcon(Images& images, const SystemItem& row) {
    if (auto symbol = images.systemSymbol(row.symbol, row.title))
        return *symbol;
    return images.applicationIcon();
}

}  // namespace

std::optional<RunningApplication> menuBarAgent(Workspace& workspace) {
    auto agents = workspace.runningApplicationsWithBundleIdentifier(kMenuBarAgentBundleID);
    if (agents.empty())
        return std::nullopt;
    return agents.front();
}

std::vector<LocatedSystemItem> systemMenuBarItems(Platform& platform, pid_t agentPid) {
    Accessibility& ax = platform.accessibility;
    std::vector<LocatedSystemItem> located;
    for (const AXElementRef& child : statusItemAreaChildren(ax, agentPid)) {
        for (const AXElementRef& element : examinedElements(ax, child)) {
            const auto identifier = axString(ax, element, ax_attribute::kIdentifier);
            if (!identifier)
                continue;
            if (auto row = systemItemForIdentifier(*identifier))
                located.push_back({std::move(*row), element, axFrame(ax, element)});
        }
    }
    return located;
}

std::vector<ScanEntry> systemItemEntries(Platform& platform) {
    const auto agent = menuBarAgent(platform.workspace);
    const pid_t agentPid = agent ? agent->pid : 0;
    const std::vector<LocatedSystemItem> located =
        agentPid != 0 ? systemMenuBarItems(platform, agentPid) : std::vector<LocatedSystemItem>{};

    std::vector<ScanEntry> entries;
    for (const SystemItem& row : systemItems(platform.localization)) {
        if (!isSelectedInPreferences(platform.preferences, row))
            continue;
        BarApp app;
        app.bundleID = row.appKey();
        app.name = row.title;
        app.icon = systemItemIcon(platform.images, row);
        app.pid = agentPid;
        app.itemCount = 1;
        app.systemItem = row;
        double sortKey = -1;
        auto found =
            std::find_if(located.begin(), located.end(),
                         [&](const LocatedSystemItem& item) { return item.item.key == row.key; });
        // A frame that is not finite places the item nowhere: it is taken as not found, so
        // the sort key stays a real number and nothing reads the item as on the bar.
        if (found != located.end() && isFiniteFrame(found->frame)) {
            app.frames = {found->frame};
            sortKey = found->frame.maxX();
        }
        entries.push_back({sortKey, std::move(app)});
    }
    return entries;
}

}  // namespace tuckly
