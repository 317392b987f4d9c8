#pragma once

// What the benchmarks' simulated desktops share: a sandbox folder removed afterwards, the
// menu-bar agent and apps in /Applications.

#include <string>
#include <vector>

#include "sim/desktop_config.h"
#include "sim/process/scratch_folder.h"

namespace tuckly::bench {

// The menu-bar agent (pid 300), every Accessibility request to it taking latencyMs.
inline sim::AppConfig menuBarAgent(double latencyMs = 0) {
    sim::AppConfig agent;
    agent.pid = 300;
    agent.bundleID = "com.apple.MenuBarAgent";
    agent.name = "MenuBarAgent";
    agent.executable = "/System/Library/CoreServices/MenuBarAgent.app/Contents/MacOS/MenuBarAgent";
    agent.latencyMs = latencyMs;
    return agent;
}

// An app in /Applications ("/Applications/<name>.app") with status items of these widths.
inline sim::AppConfig applicationsApp(pid_t pid, std::string bundleID, std::string name,
                                      const std::vector<double>& widths) {
    sim::AppConfig app;
    app.pid = pid;
    app.bundleID = std::move(bundleID);
    app.executable = "/Applications/" + name + ".app/Contents/MacOS/" + name;
    app.name = std::move(name);
    for (double width : widths)
        app.items.push_back({.width = width, .picture = std::nullopt});
    return app;
}

}  // namespace tuckly::bench
