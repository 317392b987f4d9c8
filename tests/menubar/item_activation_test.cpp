// Pressing items, finding their process now, and telling the clock under a point, on the
// simulated menu bar.

#include "menubar/item_activation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "menubar/accessibility_readers.h"
#include "menubar/discovery_fixture.h"

namespace tuckly::test {
namespace {

constexpr const char* kTrio = "com.maker.trio";

class ItemActivationTest : public DiscoveryTest {
  protected:
    bool press(const BarApp& entry, int index) {
        return onScanQueue([&] { return pressItem(platform(), entry, index); }).value;
    }
    bool clockAt(Point point) {
        return onScanQueue([&] { return isClock(platform(), point); }).value;
    }
    // The item indexes (in the app's own list) of every press so far.
    std::vector<int> pressedItems() {
        std::vector<int> items;
        for (const auto& press : machine().itemPresses())
            items.push_back(press.itemIndex);
        return items;
    }
    BarApp entryFor(const std::string& key, pid_t pid) {
        BarApp entry;
        entry.bundleID = key;
        entry.pid = pid;
        return entry;
    }
    Point centre(const Rect& frame) const {
        return {frame.x + frame.width / 2, frame.y + frame.height / 2};
    }
};

TEST_F(ItemActivationTest, CurrentPidFollowsTheRunningProcess) {
    auto copy1 = sim::testing::testApp(411, std::nullopt, "tool", "/opt/a/tool", {10});
    auto copy2 = sim::testing::testApp(412, std::nullopt, "tool", "/opt/b/tool", {10});
    auto bundled = barApp(413, std::nullopt, "Bundled", {});
    bundled.executable = "/Applications/tool.app/Contents/MacOS/tool";
    bundled.bundleID = "com.maker.tool";
    boot(discoveryDesktop({barApp(401, "com.maker.alpha", "Alpha", {20}), copy1, copy2, bundled}));

    EXPECT_EQ(currentPid(platform(), entryFor("com.maker.alpha", 0)), 401);
    // Among two copies of a tool, the one the entry knows wins; otherwise the first.
    EXPECT_EQ(currentPid(platform(), entryFor("process:tool", 412)), 412);
    EXPECT_EQ(currentPid(platform(), entryFor("process:tool", 999)), 411);
    EXPECT_EQ(currentPid(platform(), entryFor("process:411", 411)), std::nullopt)
        << "a key made from a pid names no executable";

    BarApp wifi = entryFor("system-item:wifi", 0);
    wifi.systemItem = systemItemForIdentifier("com.apple.menuextra.wifi");
    EXPECT_EQ(currentPid(platform(), wifi), kAgentPid);

    ASSERT_FALSE(machine().quitOtherApp(401));
    EXPECT_EQ(currentPid(platform(), entryFor("com.maker.alpha", 401)), std::nullopt);
    EXPECT_FALSE(press(entryFor("com.maker.alpha", 401), 0));
}

TEST_F(ItemActivationTest, IndexCountsVisibleItemsFromTheLeft) {
    // Three items, read right to left: the first one made sits rightmost.
    boot(discoveryDesktop({barApp(401, kTrio, "Trio", {30, 30, 30})}));
    const BarApp trio = entryFor(kTrio, 401);
    ASSERT_LT(barItem(kTrio, 2).frame.x, barItem(kTrio, 0).frame.x);

    struct Case {
        int index;
        int pressedItem;  // index in the app's own list: 2 is the leftmost
    };
    for (const Case c : {Case{0, 2}, Case{1, 1}, Case{2, 0}, Case{5, 2}, Case{-1, 2}}) {
        ASSERT_TRUE(press(trio, c.index)) << c.index;
        EXPECT_EQ(pressedItems().back(), c.pressedItem) << "index " << c.index;
    }
}

TEST_F(ItemActivationTest, ItemsOffTheBarArePressedByTheirPlaceAmongAll) {
    boot(discoveryDesktop(
        {barApp(401, kTrio, "Trio", {30, 30}), barApp(402, "com.maker.solo", "Solo", {20})}));
    restrictTo({});
    ASSERT_FALSE(barItem(kTrio).onBar);

    // No item is visible: any index in range picks from all, the rest the first of all.
    ASSERT_TRUE(press(entryFor(kTrio, 401), 1));
    EXPECT_EQ(pressedItems().back(), 0);
    ASSERT_TRUE(press(entryFor(kTrio, 401), 7));
    EXPECT_EQ(pressedItems().back(), 1);
    ASSERT_TRUE(press(entryFor("com.maker.solo", 402), 3));
    EXPECT_EQ(machine().itemPresses().back().key, "com.maker.solo");

    // What a pick waits for: the item the press would choose is not on the bar, whatever index.
    for (int index : {-1, 0, 1, 7})
        EXPECT_FALSE(isItemOnMenuBar(platform(), entryFor(kTrio, 401), index)) << index;
    restrictTo({kTrio});
    for (int index : {-1, 0, 1, 7})
        EXPECT_TRUE(isItemOnMenuBar(platform(), entryFor(kTrio, 401), index)) << index;
}

TEST_F(ItemActivationTest, PressOpensTheAppsMenuUnderTheItemAndRecordsIt) {
    boot(discoveryDesktop({barApp(401, kTrio, "Trio", {30, 30})}));
    loop().advance(seconds(2));

    ASSERT_TRUE(press(entryFor(kTrio, 401), 0));
    const auto presses = machine().itemPresses();
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].key, kTrio);
    EXPECT_EQ(presses[0].itemIndex, 1);
    EXPECT_DOUBLE_EQ(toSeconds(presses[0].time), 2.0);

    const auto menus = machine().openAppMenus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].owner, 401);
    EXPECT_EQ(menus[0].key, kTrio);
    const Rect item = barItem(kTrio, 1).frame;
    EXPECT_EQ(menus[0].frame.x, item.x);
    EXPECT_EQ(menus[0].frame.y, item.maxY()) << "right under the bar";

    ASSERT_FALSE(machine().quitOtherApp(401));
    EXPECT_TRUE(machine().openAppMenus().empty()) << "a quit app's menu is gone";
}

TEST_F(ItemActivationTest, NothingToPressOrAFailingPressAnswersFalse) {
    boot(discoveryDesktop(
        {barApp(401, kTrio, "Trio", {30}), barApp(402, "com.maker.plain", "Plain", {})}));

    EXPECT_FALSE(press(entryFor("com.maker.plain", 402), 0)) << "no items at all";
    auto faults = machine().faults();
    faults.pressFails = true;
    machine().setFaults(faults);
    EXPECT_FALSE(press(entryFor(kTrio, 401), 0));
    EXPECT_TRUE(machine().itemPresses().empty());
    EXPECT_TRUE(machine().openAppMenus().empty());
}

TEST_F(ItemActivationTest, SystemItemIsPressedThroughTheAgentRunningNow) {
    boot(discoveryDesktop());
    const auto inventory = scan();
    ASSERT_EQ(inventory[0].bundleID, "system-item:wifi");
    const BarApp wifi = inventory[0];
    ASSERT_EQ(wifi.pid, kAgentPid);

    // The agent restarts under a new pid; the entry still holds the old one.
    auto agent = machine().desktop().apps().find(kAgentPid)->config;
    ASSERT_FALSE(machine().quitOtherApp(kAgentPid));
    agent.pid = 320;
    ASSERT_FALSE(machine().launchOtherApp(agent));

    ASSERT_TRUE(press(wifi, 4)) << "the index is not used";
    const auto presses = machine().itemPresses();
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].key, "system-item:wifi");
    EXPECT_EQ(machine().openAppMenus().at(0).owner, 320);

    BarApp bluetooth = wifi;
    bluetooth.systemItem = systemItemForIdentifier("com.apple.menuextra.bluetooth");
    EXPECT_FALSE(press(bluetooth, 0)) << "not in the bar";
}

TEST_F(ItemActivationTest, ClockIsFoundAsItselfOrAsTheDirectChildOfTheHitElement) {
    boot(discoveryDesktop({barApp(401, kTrio, "Trio", {30})}));
    const Point clock = centre(barItem(sim::kClockKey).frame);

    EXPECT_TRUE(clockAt(clock));
    machine().setClockHit(sim::ClockHit::container);
    EXPECT_TRUE(clockAt(clock));
    machine().setClockHit(sim::ClockHit::innerPart);
    EXPECT_FALSE(clockAt(clock)) << "deeper inside the clock: its own identifier differs";

    machine().setClockHit(sim::ClockHit::clock);
    EXPECT_FALSE(clockAt(centre(barItem("system-item:wifi").frame)));
    EXPECT_FALSE(clockAt(centre(barItem(kTrio).frame))) << "not the agent's";
    EXPECT_FALSE(clockAt({clock.x, 300})) << "below the bar";
}

// The element at the point starts with the system's 6 s timeout: the test sets its own on it
// before reading the identifier and the children, so a stalling agent costs two short waits.
TEST_F(ItemActivationTest, AStallingAgentCostsTheClockTestOnlyShortTimeouts) {
    auto config = discoveryDesktop();
    config.apps.front().stallsAfterRequests = 1;  // answers the hit-test, then nothing
    boot(std::move(config));
    const Point clock = centre(barItem(sim::kClockKey).frame);
    const auto test = onScanQueue([&] { return isClock(platform(), clock); });
    EXPECT_FALSE(test.value);
    EXPECT_NEAR(test.seconds, 2 * kMessagingTimeoutSeconds, 1e-6);
}

TEST_F(ItemActivationTest, ClockTestFailsWithoutAgentOrPermission) {
    boot(discoveryDesktop());
    const Point clock = centre(barItem(sim::kClockKey).frame);
    machine().setPermissions({.accessibility = false, .screenRecording = true});
    EXPECT_FALSE(clockAt(clock));
    machine().setPermissions({.accessibility = true, .screenRecording = true});
    ASSERT_TRUE(clockAt(clock));
    ASSERT_FALSE(machine().quitOtherApp(kAgentPid));
    EXPECT_FALSE(clockAt(clock));
}

}  // namespace
}  // namespace tuckly::test
