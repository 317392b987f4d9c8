#pragma once

// What the benchmarks' simulated desktops share: a sandbox folder removed afterwards and the
// menu-bar agent.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "sim/desktop_config.h"

namespace tuckly::bench {

class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tuckly-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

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
