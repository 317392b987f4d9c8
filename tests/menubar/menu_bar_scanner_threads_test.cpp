// The scan with real threads and real time: the per-app reads overlap on worker threads while
// the desktop changes under them. Meant to run clean under ThreadSanitizer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "menubar/discovery_fixture.h"
#include "menubar/menu_bar_scanner.h"
#include "sim/runloop/real_run_loop.h"

namespace tuckly::test {
namespace {

using ::testing::Contains;
using ::testing::Not;

class ScannerThreadsTest : public ::testing::Test {
  protected:
    void boot(sim::DesktopConfig config) {
        machine = std::make_unique<sim::Machine>(loop, std::move(config), folder.path());
        machine->launchApp();
    }
    Platform& platform() { return machine->app()->platform(); }

    // Starts a scan on the scan queue; its result arrives through the future.
    std::future<std::vector<BarApp>> startScan() {
        auto promise = std::make_shared<std::promise<std::vector<BarApp>>>();
        auto result = promise->get_future();
        scanQueue(platform())->post([this, promise] {
            promise->set_value(scanMenuBar(platform()));
        });
        return result;
    }

    ~ScannerThreadsTest() override { machine.reset(); }

    sim::ScratchFolder folder;
    sim::RealRunLoop loop;
    std::unique_ptr<sim::Machine> machine;
};

TEST_F(ScannerThreadsTest, ReadsManyAppsAtOnceWhileAppsComeAndGo) {
    std::vector<sim::AppConfig> apps;
    for (int i = 0; i < 24; ++i) {
        auto app = barApp(401 + i, "com.maker.app" + std::to_string(i), "App" + std::to_string(i),
                          {20, 16});
        app.latencyMs = 2;
        apps.push_back(app);
    }
    boot(discoveryDesktop(apps));

    auto scan = startScan();
    // Other apps start and quit on the main thread while the scan reads.
    for (int round = 0; round < 20; ++round) {
        ASSERT_FALSE(machine->launchOtherApp(
            barApp(700 + round, "com.maker.brief" + std::to_string(round), "Brief", {12})));
        ASSERT_FALSE(machine->quitOtherApp(700 + round));
    }
    const auto inventory = scan.get();

    const auto keys = keysOf(inventory);
    for (int i = 0; i < 24; ++i)
        EXPECT_THAT(keys, Contains("com.maker.app" + std::to_string(i)));
    for (std::size_t i = 1; i < inventory.size(); ++i) {
        if (!inventory[i].frames.empty()) {
            EXPECT_GE(inventory[i - 1].frames[0].maxX(), inventory[i].frames[0].maxX());
        }
    }
}

TEST_F(ScannerThreadsTest, AnAppThatQuitsDuringItsReadIsLeftOut) {
    auto slow = barApp(401, "com.maker.slow", "Slow", {20});
    slow.latencyMs = 300;
    boot(discoveryDesktop({slow, barApp(402, "com.maker.quick", "Quick", {20})}));

    auto scan = startScan();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(machine->quitOtherApp(401));
    const auto keys = keysOf(scan.get());
    EXPECT_THAT(keys, Contains("com.maker.quick"));
    EXPECT_THAT(keys, Not(Contains("com.maker.slow")));
}

}  // namespace
}  // namespace tuckly::test
