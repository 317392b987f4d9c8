#include "menubar/hidden_items.h"

#include <algorithm>
#include <set>

namespace tuckly {

namespace {

// Both modes count, whatever the toggle's state: the row lists what would be hidden.
std::set<std::string> hiddenKeysOf(const ModeTable& modes) {
    std::set<std::string> keys;
    for (const auto& [key, mode] : modes) {
        if (app_key::isProcessKey(key))
            continue;
        if (mode == ItemMode::toggled || mode == ItemMode::always)
            keys.insert(key);
    }
    return keys;
}

bool anyOnMenuBar(const std::vector<Rect>& frames) {
    return std::any_of(frames.begin(), frames.end(), isOnMenuBar);
}

const RunningApplication* firstRunning(const std::vector<RunningApplication>& running,
                                       const std::string& bundleIdentifier) {
    for (const auto& app : running) {
        if (app.bundleIdentifier == bundleIdentifier && !app.isTerminated)
            return &app;
    }
    return nullptr;
}

}  // namespace

std::vector<BarApp> listHiddenApps(const HiddenListingSources& sources) {
    const std::set<std::string> hiddenKeys = hiddenKeysOf(sources.modes);
    // An app without a bundle identifier is never in the allow-list, and one outside
    // "/Applications" is not held to it, so any restriction hides them.
    const bool processAppsHidden = sources.isHidden || sources.restrictionActive;
    const auto outsideAllowList = [&](const std::string& key) {
        return app_key::isProcessKey(key) || sources.outsideAllowList.contains(key);
    };

    std::vector<BarApp> listed;
    std::set<std::string> listedKeys;
    for (const BarApp& app : sources.inventory) {
        const bool hidden = hiddenKeys.contains(app.bundleID) ||
                            (outsideAllowList(app.bundleID) && processAppsHidden);
        if (!hidden)
            continue;
        const std::optional<pid_t> pid = sources.currentPid(app);
        if (!pid)
            continue;
        BarApp copy = app;
        copy.pid = *pid;
        if (!anyOnMenuBar(copy.frames)) {
            if (auto seen = sources.lastVisible.find(copy.bundleID);
                seen != sources.lastVisible.end())
                copy.frames = seen->second;
        }
        listedKeys.insert(copy.bundleID);
        listed.push_back(std::move(copy));
    }

    // Running apps the user hides that the last scan missed (std::set keeps code-point order).
    for (const std::string& key : hiddenKeys) {
        if (listedKeys.contains(key) || app_key::isSystemItemKey(key))
            continue;
        const RunningApplication* running = firstRunning(sources.runningApplications, key);
        if (!running)
            continue;
        BarApp app;
        app.bundleID = key;
        app.name = app_key::displayName(*running);
        app.icon = running->icon.value_or(sources.fallbackIcon);
        app.pid = running->pid;
        app.itemCount = 1;
        if (auto seen = sources.lastVisible.find(key); seen != sources.lastVisible.end())
            app.frames = seen->second;
        listed.push_back(std::move(app));
    }
    return listed;
}

}  // namespace tuckly
