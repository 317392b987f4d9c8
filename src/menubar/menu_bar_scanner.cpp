#include "menubar/menu_bar_scanner.h"

#include <algorithm>
#include <limits>
#include <mutex>

#include "menubar/accessibility_readers.h"
#include "menubar/system_items.h"

namespace tuckly {

namespace {

constexpr std::string_view kSystemBundlePrefix = "com.apple.";

// The slot of the scan queue among the process's shared instances.
struct ScanQueueInstance {
    std::shared_ptr<SerialQueue> queue;
};

bool isCandidate(const RunningApplication& app, pid_t ownPid) {
    if (app.pid == ownPid)
        return false;
    if (app.bundleIdentifier) {
        return app.activationPolicy != ActivationPolicy::prohibited &&
               !app.bundleIdentifier->starts_with(kSystemBundlePrefix);
    }
    return app.executablePath.has_value();
}

// Frames that are not finite are left out: a NaN here would break the ordering of the scan.
// An app with no finite frame sorts last.
double rightmostEdge(const std::vector<Rect>& frames) {
    double right = -std::numeric_limits<double>::infinity();
    for (const Rect& frame : frames) {
        if (isFiniteFrame(frame))
            right = std::max(right, frame.maxX());
    }
    return right;
}

// The scan entry of one application, none when it shows no items.
std::optional<ScanEntry> scanApplication(Platform& platform, const RunningApplication& app) {
    const std::vector<MenuBarItem> items = menuBarItems(platform, app.pid);
    if (items.empty())
        return std::nullopt;
    BarApp entry;
    entry.bundleID = app_key::forApplication(app);
    entry.name = app_key::displayName(app);
    entry.icon = app.icon ? *app.icon : platform.images.applicationIcon();
    entry.pid = app.pid;
    entry.itemCount = static_cast<int>(items.size());
    entry.frames.reserve(items.size());
    for (const MenuBarItem& item : items)
        entry.frames.push_back(item.frame);
    const double sortKey = rightmostEdge(entry.frames);
    return ScanEntry{sortKey, std::move(entry)};
}

}  // namespace

std::shared_ptr<SerialQueue> scanQueue(Platform& platform) {
    auto instance = platform.shared.get<ScanQueueInstance>([&platform] {
        const std::string label = platform.bundle.bundleIdentifier().value_or("Tuckly") + ".scan";
        return std::make_shared<ScanQueueInstance>(
            ScanQueueInstance{platform.dispatch.makeSerialQueue(label)});
    });
    return instance->queue;
}

std::vector<BarApp> scanMenuBar(Platform& platform) {
    const pid_t ownPid = platform.processInfo.processIdentifier();
    std::vector<RunningApplication> candidates = platform.workspace.runningApplications();
    std::erase_if(candidates,
                  [ownPid](const RunningApplication& app) { return !isCandidate(app, ownPid); });

    std::mutex entriesLock;
    std::vector<ScanEntry> entries;
    entries.reserve(candidates.size());
    // The system items are read by one more iteration, the first to start, so that the
    // agent's read (the longest: it walks groups) overlaps the apps'; they are still appended
    // after every app, as if read last.
    std::vector<ScanEntry> systemEntries;
    platform.dispatch.parallelFor(candidates.size() + 1, [&](std::size_t i) {
        if (i == 0) {
            systemEntries = systemItemEntries(platform);
            return;
        }
        auto entry = scanApplication(platform, candidates[i - 1]);
        if (!entry)
            return;
        std::lock_guard lock(entriesLock);
        entries.push_back(std::move(*entry));
    });

    for (ScanEntry& system : systemEntries)
        entries.push_back(std::move(system));
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ScanEntry& a, const ScanEntry& b) { return a.sortKey > b.sortKey; });

    std::vector<BarApp> apps;
    apps.reserve(entries.size());
    for (ScanEntry& entry : entries)
        apps.push_back(std::move(entry.app));
    return apps;
}

std::vector<MenuBarItem> menuBarItems(Platform& platform, pid_t pid) {
    Accessibility& ax = platform.accessibility;
    std::vector<MenuBarItem> items;
    for (AXElementRef& child : statusItemAreaChildren(ax, pid)) {
        const Rect frame = axFrame(ax, child);
        items.push_back({std::move(child), frame});
    }
    return items;
}

}  // namespace tuckly
