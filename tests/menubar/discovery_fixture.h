#pragma once

// A simulated Mac under mock time with a Tuckly process whose Platform the discovery functions
// run on, without the app's own launch sequence. Blocking calls run on the scan queue, as the
// app runs them, so that the latency of other apps costs mock time.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "menubar/menu_bar_scanner.h"
#include "platform/platform.h"
#include "sim/machine.h"
#include "sim/process/scratch_folder.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim/sim_test_desktop.h"

namespace tuckly::test {

inline constexpr pid_t kAgentPid = 300;
inline constexpr pid_t kTucklyPid = 500;

// One 1000-point screen (clock 100 wide), Wi-Fi and battery selected in the Control Center,
// the menu-bar agent, and no other app: each test adds the apps it is about.
inline sim::DesktopConfig discoveryDesktop(std::vector<sim::AppConfig> apps = {}) {
    sim::DesktopConfig config = sim::testing::testDesktop();
    config.apps.resize(1);  // the agent
    config.apps.front().pid = kAgentPid;
    for (auto& app : apps)
        config.apps.push_back(std::move(app));
    config.tucklyPid = kTucklyPid;
    return config;
}

inline sim::AppConfig barApp(pid_t pid, std::optional<std::string> bundleID, std::string name,
                             std::vector<double> widths) {
    std::optional<std::string> executable;
    if (!name.empty())
        executable = "/Applications/" + name + ".app/Contents/MacOS/" + name;
    return sim::testing::testApp(pid, std::move(bundleID), std::move(name), executable, widths);
}

inline std::vector<std::string> keysOf(const std::vector<BarApp>& apps) {
    std::vector<std::string> keys;
    for (const auto& app : apps)
        keys.push_back(app.bundleID);
    return keys;
}

class DiscoveryTest : public ::testing::Test {
  protected:
    void boot(sim::DesktopConfig config) {
        machine_ = std::make_unique<sim::Machine>(loop_, std::move(config), folder_.path());
        machine_->launchApp();
    }

    Platform& platform() { return machine_->app()->platform(); }
    sim::Machine& machine() { return *machine_; }
    sim::MockRunLoop& loop() { return loop_; }

    template <class T>
    struct Timed {
        T value;
        double seconds = 0;  // mock time the body took on its timeline
    };

    // Runs body on the scan queue and lets mock time pass until it has run (the queue may
    // still be busy with earlier work on its timeline).
    template <class F>
    auto onScanQueue(F body) -> Timed<decltype(body())> {
        std::optional<decltype(body())> result;
        TimePoint started{};
        TimePoint finished{};
        scanQueue(platform())->post([&] {
            started = platform().dispatch.now();
            result = body();
            finished = platform().dispatch.now();
        });
        loop_.runUntilIdle();
        while (!result && loop_.hasPendingWork())
            loop_.advance(seconds(0.01));
        EXPECT_TRUE(result.has_value()) << "the scan queue never ran the work";
        return {std::move(*result), toSeconds(finished - started)};
    }

    // The scan's entry for a key; fails the test when it is not listed.
    static BarApp entryOf(const std::vector<BarApp>& apps, const std::string& key) {
        for (const auto& app : apps) {
            if (app.bundleID == key)
                return app;
        }
        ADD_FAILURE() << key << " is not listed";
        return {};
    }

    std::vector<BarApp> scan() {
        return onScanQueue([this] { return scanMenuBar(platform()); }).value;
    }

    // The bar item of an owner (by key and index among its items).
    sim::BarItem barItem(const std::string& key, int itemIndex = 0) const {
        for (const auto& item : machine_->menuBarLayout()) {
            if (item.key == key && item.itemIndex == itemIndex && item.screen == 0)
                return item;
        }
        ADD_FAILURE() << "no bar item " << key << "#" << itemIndex;
        return {};
    }

    // Puts a restriction in force that allows only these bundle identifiers.
    void restrictTo(std::vector<std::string> allowed) {
        auto& mode = machine_->desktop().assessmentMode();
        const auto id = mode.createAssertion(kTucklyPid);
        ASSERT_FALSE(mode.beginActivation(id, {{}, std::move(allowed)}));
        ASSERT_FALSE(mode.completeActivation(id, false));
    }

  private:
    sim::ScratchFolder folder_;
    sim::MockRunLoop loop_;
    std::unique_ptr<sim::Machine> machine_;
};

}  // namespace tuckly::test
