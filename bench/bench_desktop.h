#pragma once

// What the benchmarks' simulated desktops share: a sandbox folder removed afterwards and the
// menu-bar agent.

#include <string>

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

}  // namespace tuckly::bench
