// Global event monitors and the pointer on the simulated Mac: which events a process's
// monitors see, when their handlers run, and what a click does to the apps' menus.

#include <gtest/gtest.h>

#include <vector>

#include "sim/events/pointer_input.h"
#include "sim/machine.h"
#include "sim/process/scratch_folder.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim_test_desktop.h"

namespace tuckly::sim {
namespace {

// Drives the simulated pointer and checks which global event monitors of the Tuckly process hear
// of it and which app menus open. A move or click goes into the machine, the monitors whose mask
// matches get their handler queued on the run loop, and the handlers run once the loop is drained.
// Tests therefore call runUntilIdle before they look at the recorded events, or hold it back on
// purpose to look at the time in between. Pointer input counts from the top left, while monitors
// report the location from the bottom left, which is where this height is needed.
constexpr double kMainHeight = 700;  // the test desktop's one screen

class EventsTest : public ::testing::Test {
  protected:
    // The machine takes the loop and the folder's path, so both must be declared before it; they
    // are then also destroyed after it.
    EventsTest() : machine(loop, testing::testDesktop(), folder.path()) {
        app = &machine.launchApp();
    }

    EventMonitors& monitors() { return app->platform().eventMonitors; }

    // A monitor that records the types it is handed.
    EventMonitorToken record(std::uint64_t mask) {
        return monitors().addGlobalMonitor(
            mask, [this](const Event& event) { seen.push_back(event.type); });
    }

    Rect itemFrame(const std::string& key) {
        for (const auto& item : machine.menuBarItems()) {
            if (item.key == key)
                return item.frame;
        }
        // This records a failure without stopping the test, which goes on with an empty frame.
        ADD_FAILURE() << key << " is not on the bar";
        return {};
    }
    static Point centerOf(const Rect& frame) {
        // For example, a frame at 846, 0 of 24 by 24 points gives 858, 12.
        return {frame.x + frame.width / 2, frame.y + frame.height / 2};
    }
    void click(Point point, MouseButton button = MouseButton::left) {
        const auto error = clickAt(machine, button, point);
        // A failed assertion leaves only this helper, not the test that called it. Draining the
        // loop afterwards means queued handlers have run when click returns.
        ASSERT_FALSE(error) << *error;
        loop.runUntilIdle();
    }

    ScratchFolder folder;
    MockRunLoop loop;
    Machine machine;
    AppProcess* app = nullptr;
    std::vector<EventType> seen;
};

TEST_F(EventsTest, MonitorsSeeOtherAppsEventsMatchingTheirMask) {
    const auto clicks = record(event_mask::leftMouseDown | event_mask::rightMouseDown);
    ASSERT_TRUE(clicks);
    click(centerOf(itemFrame("com.maker.alpha")));
    click({500, 400}, MouseButton::right);  // the desktop: no process's window
    ASSERT_FALSE(movePointer(machine, {10, 10}));
    loop.runUntilIdle();
    EXPECT_EQ(seen, (std::vector<EventType>{EventType::leftMouseDown, EventType::rightMouseDown}))
        << "no ups, no moves";
}

TEST_F(EventsTest, ClicksOnTheProcessOwnItemsNeverReachItsMonitors) {
    // The item has to exist before itemFrame looks up Tuckly's key on the bar.
    auto item = app->platform().statusBar.statusItemWithLength(StatusBar::kSquareItemLength);
    const auto monitor = record(event_mask::leftMouseDown | event_mask::mouseMoved);
    const Rect own = itemFrame(testing::kTucklyID);
    click(centerOf(own));
    ASSERT_FALSE(movePointer(machine, centerOf(own)));
    loop.runUntilIdle();
    EXPECT_TRUE(seen.empty());
    // A move away from the item does arrive, which proves that the monitor was working and the
    // silence before came from the target.
    ASSERT_FALSE(movePointer(machine, {10, 300}));
    loop.runUntilIdle();
    EXPECT_EQ(seen, std::vector<EventType>{EventType::mouseMoved});
}

TEST_F(EventsTest, HandlersRunLaterOnTheMainQueueAndNotOnceRemoved) {
    const auto monitor = record(event_mask::mouseMoved);
    ASSERT_FALSE(movePointer(machine, {10, 300}));
    EXPECT_TRUE(seen.empty()) << "not during the delivery";
    loop.runUntilIdle();
    EXPECT_EQ(seen.size(), 1u);

    ASSERT_FALSE(movePointer(machine, {20, 300}));  // queued for the handler ...
    // The event was already queued when the monitor went away, so the check must happen when the
    // handler is due, not only when the event is delivered.
    monitors().removeMonitor(monitor);              // ... and removed before it runs
    monitors().removeMonitor(monitor);              // twice does nothing
    loop.runUntilIdle();
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(machine.desktop().events().monitorCount(app->pid()), 0u);
}

TEST_F(EventsTest, AHandlerMayRemoveItsOwnMonitor) {
    // Declared ahead of the call because the handler captures it by reference. Handlers run later
    // from the loop, so the token is assigned by then. Of the two moves queued below, only the
    // first reaches the handler.
    EventMonitorToken monitor;
    int calls = 0;
    monitor = monitors().addGlobalMonitor(event_mask::mouseMoved, [&](const Event&) {
        ++calls;
        monitors().removeMonitor(monitor);
    });
    ASSERT_FALSE(movePointer(machine, {10, 300}));
    ASSERT_FALSE(movePointer(machine, {20, 300}));
    loop.runUntilIdle();
    EXPECT_EQ(calls, 1);
}

TEST_F(EventsTest, AnEndedProcessKeepsNoMonitors) {
    const auto monitor = record(event_mask::mouseMoved);
    ASSERT_FALSE(movePointer(machine, {10, 300}));
    machine.endApp();
    loop.runUntilIdle();
    EXPECT_TRUE(seen.empty()) << "its queued handler died with it";
    // The pid is written out because app points to a process that has ended.
    EXPECT_EQ(machine.desktop().events().monitorCount(500), 0u);
}

TEST_F(EventsTest, ThePointerIsReportedInBottomLeftPoints) {
    ASSERT_FALSE(movePointer(machine, {120, 30}));
    // On the screen 700 points high, 30 from the top is 670 from the bottom. The refused inputs
    // below leave this position as it was.
    EXPECT_EQ(monitors().mouseLocation(), (ScreenPoint{120, kMainHeight - 30}));
    EXPECT_TRUE(movePointer(machine, {120, 800})) << "off every screen";
    EXPECT_TRUE(clickAt(machine, MouseButton::left, {-5, 30}));
    EXPECT_EQ(monitors().mouseLocation(), (ScreenPoint{120, kMainHeight - 30}));
}

TEST_F(EventsTest, AClickOpensAnItemsMenuAndTheNextClickOutsideClosesIt) {
    const Rect beta = itemFrame("com.maker.beta");
    click(centerOf(beta));
    auto menus = machine.openAppMenus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].key, "com.maker.beta");
    EXPECT_EQ(menus[0].owner, 402);

    click(centerOf(menus[0].frame));
    EXPECT_EQ(machine.openAppMenus().size(), 1u) << "a click in the menu keeps it open";
    EXPECT_EQ(pointerTargetAt(machine, centerOf(menus[0].frame)).process, 402);

    // One click does two things here: it closes beta's menu and opens the clock's, so the count
    // stays at one.
    click(centerOf(itemFrame("clock")));
    menus = machine.openAppMenus();
    ASSERT_EQ(menus.size(), 1u) << "another item's menu replaces it";
    EXPECT_EQ(menus[0].key, "clock");

    click({500, 400});
    EXPECT_TRUE(machine.openAppMenus().empty());
    EXPECT_TRUE(machine.itemPresses().empty()) << "a click is not an Accessibility press";
}

}  // namespace
}  // namespace tuckly::sim
