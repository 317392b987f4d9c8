// What time and the system start while Tuckly runs, on the simulated Mac under mock time: the
// re-apply after the running applications change, the periodic inventory refresh and what it
// records, and the clock lift driven by the pointer.

#include <gtest/gtest.h>

#include "app/sim_app_fixture.h"
#include "sim/events/pointer_input.h"
#include "sim/model/activity_counters.h"

namespace tuckly {
namespace {

using test::kAlpha;
using test::kBeta;
using test::kGamma;
using test::kHelper;

// Runs the app on mock time, so a delay can be pinned down by stepping to just before it and then
// just past it. Pointer tests share one path: move() delivers the event, the app asks the menu bar
// agent about that point, a yes lifts the restriction, and leaving the clock re-applies it 0.5 s
// later. setLatency() stretches the agent's answer so that other events can fall in between. The
// restriction's generation and the inventory's time stamp serve as evidence that a re-apply or a
// recorded scan did or did not happen.
constexpr pid_t kAgentPid = 300;

// Adds the agent that answers the clock test, and Control Center items, which the inventory lists
// under keys such as "system-item:wifi".
sim::DesktopConfig desktopWithAgent() {
    sim::DesktopConfig config = test::testDesktop();
    config.apps.insert(config.apps.begin(),
                       test::testApp(kAgentPid, "com.apple.MenuBarAgent", "MenuBarAgent",
                                     "/System/Library/CoreServices/MenuBarAgent.app/Contents/"
                                     "MacOS/MenuBarAgent",
                                     {}));
    config.controlCenter = {{"WiFi", PropertyValue(18)}, {"Battery", PropertyValue(18)}};
    return config;
}

// The bundle identifier doubles as name and path, so apps launched with different identifiers do
// not collide.
sim::AppConfig launchedApp(pid_t pid, const std::string& bundleID) {
    return test::testApp(pid, bundleID, bundleID,
                         "/Applications/" + bundleID + ".app/Contents/MacOS/" + bundleID, {20});
}

class LiveTimersTest : public test::SimAppTest {
  protected:
    // Beta hidden with the toggle, Alpha always.
    StatusController& launchHiding() {
        // Hide on launch is off, so Beta is hidden by hideItems() below and not by the launch
        // policy.
        boot({{kAlpha, ItemMode::always}, {kBeta, ItemMode::toggled}}, false, desktopWithAgent());
        auto& status = launch();
        status.hideItems();
        settle();
        return status;
    }

    Rect barFrame(const std::string& key) {
        for (const auto& item : machine().menuBarItems()) {
            if (item.key == key)
                return item.frame;
        }
        // Records the failure without ending the calling test, which continues with an empty
        // frame.
        ADD_FAILURE() << key << " is not on the bar";
        return {};
    }
    static Point centerOf(const Rect& frame) {
        return {frame.x + frame.width / 2, frame.y + frame.height / 2};
    }
    void move(Point point) {
        const auto error = sim::movePointer(machine(), point);
        ASSERT_FALSE(error) << *error;
        // Runs what is already due without moving mock time. An agent that answers at once has
        // therefore lifted hiding by the time move() returns, while a slowed one is still in
        // flight.
        loop().runUntilIdle();
    }
    void advance(double secondsToAdvance) { loop().advance(seconds(secondsToAdvance)); }
    void setLatency(pid_t pid, double latencyMs, bool hung = false) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(machine().desktop().apps().setResponsiveness(pid, latencyMs, hung));
    }
};

// ---- Running applications

TEST_F(LiveTimersTest, ABurstOfLaunchesIsReappliedOnce250msAfterTheLast) {
    auto& status = launchHiding();
    const auto before = status.restriction().generation();

    // The launches come at 0, 0.1 and 0.2 s and the loop ends at 0.3 s. If a launch did not
    // restart the 250 ms delay, the first one's re-apply would run at 0.25 s, inside this loop,
    // and the generation would already have moved.
    for (pid_t pid : {601, 602, 603}) {
        ASSERT_FALSE(
            machine().launchOtherApp(launchedApp(pid, "com.example.new" + std::to_string(pid))));
        advance(0.1);
    }
    // The last launch was 0.1 s ago: its re-apply is due 0.15 s from now.
    advance(0.14);
    EXPECT_EQ(status.restriction().generation(), before) << "nothing before the delay";
    advance(0.02);
    EXPECT_EQ(status.restriction().generation(), before + 1) << "one re-apply for the burst";
    settle();
    EXPECT_TRUE(isOnBar("com.example.new603")) << "a newly started app gets its items back";
    EXPECT_FALSE(isOnBar(kBeta));
    // Long enough for leftover re-applies of the two earlier launches to show up, if they had kept
    // their own.
    advance(1);
    EXPECT_EQ(status.restriction().generation(), before + 1);
}

TEST_F(LiveTimersTest, AHiddenAppThatStartsStaysHidden) {
    boot({{"com.example.late", ItemMode::always}}, false, desktopWithAgent());
    auto& status = launch();
    settle();
    // The restriction is active although the always app is not running yet: its stored mode is
    // enough.
    ASSERT_TRUE(status.restriction().isActive());
    ASSERT_FALSE(machine().launchOtherApp(launchedApp(610, "com.example.late")));
    // Past the 250 ms delay, so the re-apply that lets new apps back in has had its turn and must
    // still leave this one out.
    advance(0.3);
    EXPECT_FALSE(isOnBar("com.example.late"));
    const auto allowed = allowedBundleIDs();
    EXPECT_EQ(std::count(allowed.begin(), allowed.end(), "com.example.late"), 0);
}

TEST_F(LiveTimersTest, ChangesWithoutARestrictionDoNothing) {
    boot({{kBeta, ItemMode::toggled}}, false, desktopWithAgent());
    auto& status = launch();
    settle();
    ASSERT_FALSE(status.restriction().isActive());
    const auto before = status.restriction().generation();
    // A quit is a change of the running applications too. With no restriction in force it must not
    // start one.
    ASSERT_FALSE(machine().quitOtherApp(103));
    advance(1);
    EXPECT_EQ(status.restriction().generation(), before);
}

// ---- Inventory

TEST_F(LiveTimersTest, RecordKeepsTheLastFramesSeenOnTheBar) {
    boot(desktopWithAgent());
    auto& status = launch();
    auto app = [](std::string key, std::vector<Rect> frames) {
        BarApp entry;
        entry.bundleID = std::move(key);
        entry.itemCount = static_cast<int>(frames.size());
        entry.frames = std::move(frames);
        return entry;
    };
    // "off" lies above the top of the screen and "zero" has no size, so neither counts as seen on
    // the bar.
    const Rect left{100, 0, 20, 24}, right{200, 0, 20, 24}, off{150, -30, 20, 24}, zero{0, 0, 0, 0};
    advance(1);
    // The frames go in unsorted and mixed with unusable ones: right, off, left, zero must come out
    // as left, right.
    status.recordInventory({app("a", {right, off, left, zero}), app("b", {off})});
    EXPECT_EQ(status.inventory().size(), 2u);
    EXPECT_EQ(status.inventoryAt(), loop().now());
    EXPECT_EQ(status.lastVisible().at("a"), (std::vector<Rect>{left, right}))
        << "only frames on the bar, left to right";
    EXPECT_FALSE(status.lastVisible().contains("b"));

    // The inventory is replaced as a whole, so "b" drops out of it, while the last seen frames are
    // kept per key.
    status.recordInventory({app("a", {off})});
    EXPECT_EQ(status.inventory().size(), 1u);
    EXPECT_EQ(status.lastVisible().at("a"), (std::vector<Rect>{left, right}))
        << "an app off the bar keeps where it was last seen";
}

TEST_F(LiveTimersTest, TheRefreshTickScansOnlyWhileItemsAreShown) {
    boot({{kBeta, ItemMode::toggled}}, false, desktopWithAgent());
    auto& status = launch();
    settle();
    ASSERT_FALSE(status.inventory().empty()) << "the first refresh at start";
    const TimePoint first = status.inventoryAt();

    // One refresh interval is 3 s, so a tick falls within this step.
    advance(3);
    EXPECT_GT(status.inventoryAt(), first) << "a tick while shown records a scan";
    const auto keys = [&] {
        std::vector<std::string> list;
        for (const auto& app : status.inventory())
            list.push_back(app.bundleID);
        return list;
    }();
    for (const char* key : {kAlpha, kBeta, kGamma, kHelper, "system-item:wifi"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;

    status.hideItems();
    settle();
    const TimePoint hiddenAt = status.inventoryAt();
    // Three intervals without a recorded scan.
    advance(9);
    EXPECT_EQ(status.inventoryAt(), hiddenAt) << "no scan while hidden";

    auto permissions = machine().permissions();
    // The permission goes before the items are shown again, so a missing scan below is due to the
    // permission and not to the hidden state.
    permissions.accessibility = false;
    machine().setPermissions(permissions);
    status.showItems();
    settle();
    // Taken after showing and settling, so only the ticks of the next 6 s are judged.
    const TimePoint untrustedAt = status.inventoryAt();
    advance(6);
    EXPECT_EQ(status.inventoryAt(), untrustedAt) << "no scan without the permission";
}

TEST_F(LiveTimersTest, AScanThatEndsWhileHiddenIsNotRecorded) {
    boot({{kBeta, ItemMode::toggled}}, false, desktopWithAgent());
    auto& status = launch();
    settle();
    setLatency(102, 200);  // Beta answers slowly: the scan takes a while
    const auto recordedBefore = status.inventoryAt();
    // A copy, not a reference, so the comparison at the end is with the frames from before the
    // scan.
    const auto betaSeen = status.lastVisible().at(kBeta);

    bool completed = false;
    status.refreshInventory([&] { completed = true; });
    // No time passes between the start of the scan and this hide, so the slow scan is sure to end
    // in the hidden state.
    status.hideItems();
    advance(2);
    EXPECT_TRUE(completed) << "the completion still runs";
    EXPECT_EQ(status.inventoryAt(), recordedBefore);
    EXPECT_EQ(status.lastVisible().at(kBeta), betaSeen);
}

TEST_F(LiveTimersTest, AHungAppDoesNotHoldTheMainThread) {
    boot({{kBeta, ItemMode::toggled}}, false, desktopWithAgent());
    auto& status = launch();
    settle();
    // Set after the first refresh has settled, so only the scan below meets the hung app.
    setLatency(102, 0, /*hung=*/true);

    bool scanned = false;
    TimePoint mainRanAt{};
    const TimePoint start = loop().now();
    status.refreshInventory([&] { scanned = true; });
    // Due 10 ms into the scan. If the scan held the main thread, this would run late and the time
    // measured below would exceed 0.01 s.
    platform().dispatch.postMainAfter(seconds(0.01), [&] { mainRanAt = loop().now(); });
    advance(0.05);
    EXPECT_FALSE(scanned) << "the hung app's reads wait out their timeout";
    EXPECT_NEAR(toSeconds(mainRanAt - start), 0.01, 1e-9) << "the main queue went on meanwhile";
    // Enough for the reads of the hung app to time out; the scan then completes without it.
    advance(2);
    EXPECT_TRUE(scanned);
    const auto& inventory = status.inventory();
    EXPECT_TRUE(std::none_of(inventory.begin(), inventory.end(), [](const BarApp& app) {
        return app.bundleID == kBeta;
    })) << "what a hung app cannot answer is left out";
}

// ---- Clock lift

TEST_F(LiveTimersTest, ThePointerOnTheClockLiftsHidingAndLeavingReappliesIt) {
    auto& status = launchHiding();
    const Point clock = centerOf(barFrame("clock"));
    const Point desk{400, 500};

    move(clock);
    EXPECT_TRUE(status.liftedForClock());
    // The restriction is dropped at once, but the items need settle() to return to the bar.
    EXPECT_FALSE(status.restriction().isActive());
    settle();
    EXPECT_TRUE(isOnBar(kBeta)) << "every item comes back while on the clock";

    move(desk);
    // The leave waits 0.5 s: still lifted at 0.49 s, over at 0.51 s.
    advance(0.49);
    EXPECT_TRUE(status.liftedForClock());
    advance(0.02);
    EXPECT_FALSE(status.liftedForClock());
    // The lift ends before the new activation has taken effect, so the restriction is checked only
    // after settling.
    settle();
    EXPECT_TRUE(status.restriction().isActive());
    EXPECT_FALSE(isOnBar(kBeta));
}

TEST_F(LiveTimersTest, ReturningToTheClockCancelsThePendingLeave) {
    auto& status = launchHiding();
    const Point clock = centerOf(barFrame("clock"));
    move(clock);
    ASSERT_TRUE(status.liftedForClock());

    move({400, 500});
    advance(0.3);
    // Back after 0.3 s, then 0.5 s more: at 0.8 s the first leave would long have run, had it not
    // been cancelled.
    move(clock);
    advance(0.5);
    EXPECT_TRUE(status.liftedForClock()) << "back on the clock: the leave did not run";
    EXPECT_FALSE(status.restriction().isActive());

    move({400, 500});
    advance(0.51);
    EXPECT_FALSE(status.liftedForClock()) << "the next leave schedules a new re-apply";
    settle();
    EXPECT_TRUE(status.restriction().isActive());
}

TEST_F(LiveTimersTest, TheBandIsTheTop40PointsOfTheScreen) {
    auto& status = launchHiding();
    setLatency(kAgentPid, 100);  // a clock test takes long enough to be seen in flight
    const double x = 50;         // far left of the bar: no item there
    struct Case {
        double y;
        bool tested;
    };
    // The edge itself is outside: 40 is not tested, 39.5 is. The two untested points come first,
    // and the 1 s step lets each test finish, so an earlier test cannot be mistaken for the
    // current case's.
    for (const Case c : {Case{40, false}, Case{60, false}, Case{39.5, true}, Case{1, true}}) {
        move({x, c.y});
        EXPECT_EQ(status.clockCheckInFlight(), c.tested) << "y " << c.y;
        advance(1);
    }
    // A pointer in the band off the clock answers false: nothing is lifted.
    EXPECT_FALSE(status.liftedForClock());
}

TEST_F(LiveTimersTest, NoSecondClockTestWhileOneIsInFlight) {
    auto& status = launchHiding();
    setLatency(kAgentPid, 100);  // each Accessibility request to the agent takes 0.1 s
    const Point clock = centerOf(barFrame("clock"));

    move({clock.x - 300, 10});  // in the band, off the clock: the test starts
    ASSERT_TRUE(status.clockCheckInFlight());
    move(clock);  // on the clock while the first test runs: no second test yet
    EXPECT_FALSE(status.liftedForClock());
    // The first answer comes at 0.1 s. At 0.15 s the follow-up test for the clock has started but
    // not yet answered.
    advance(0.15);
    EXPECT_FALSE(status.liftedForClock()) << "the first test answered for a point off the clock";
    EXPECT_TRUE(status.clockCheckInFlight()) << "where the pointer rests now is tested next";
    advance(2);
    EXPECT_FALSE(status.clockCheckInFlight());
    EXPECT_TRUE(status.liftedForClock());
}

// The pointer rests on the clock while its test runs, then moves on to the toggle beside it
// before the answer comes: the answer is about the clock, and nothing may be lifted for it.
TEST_F(LiveTimersTest, AClockAnswerForAPointThePointerHasLeftLiftsNothing) {
    auto& status = launchHiding();
    setLatency(kAgentPid, 100);
    move(centerOf(barFrame("clock")));
    ASSERT_TRUE(status.clockCheckInFlight());
    // The toggle is inside the band as well, so leaving the band is not what discards the answer:
    // the pointer's present position has to be compared with the tested point.
    move(centerOf(barFrame(test::kTucklyID)));
    advance(2);
    EXPECT_FALSE(status.clockCheckInFlight());
    EXPECT_FALSE(status.liftedForClock());
    EXPECT_TRUE(status.restriction().isActive());
}

TEST_F(LiveTimersTest, NoClockLiftWithoutTheRestrictionOrThePermission) {
    boot({{kBeta, ItemMode::toggled}}, false, desktopWithAgent());
    auto& status = launch();
    settle();
    const Point clock = centerOf(barFrame("clock"));
    // Beta is only toggled and hide on launch is off, so no restriction is active yet.
    move(clock);
    EXPECT_FALSE(status.clockCheckInFlight()) << "nothing hidden: nothing to lift";

    status.hideItems();
    settle();
    auto permissions = machine().permissions();
    // Withdrawn while the restriction is active, so the missing permission is the only thing left
    // to prevent the test.
    permissions.accessibility = false;
    machine().setPermissions(permissions);
    move(clock);
    EXPECT_FALSE(status.clockCheckInFlight());
    EXPECT_FALSE(status.liftedForClock());
}

// Every move anywhere wakes a global monitor's owner, so the monitor exists only while a
// restriction is in force (or on its way) or hiding is lifted for the clock.
TEST_F(LiveTimersTest, TheClockMonitorExistsOnlyWhileItCanMatter) {
    boot({{kAlpha, ItemMode::always}, {kBeta, ItemMode::toggled}}, false, desktopWithAgent());
    auto& status = launch();
    settle();
    EXPECT_TRUE(status.isClockMonitorInstalled()) << "Alpha is always hidden";
    status.showEverything();
    settle();
    EXPECT_FALSE(status.isClockMonitorInstalled()) << "everything shown: no restriction";
    const auto& activity = machine().desktop().activity();
    const auto callbacks = activity.totals().tuckly[sim::Activity::monitorCallback];
    // Inside the band, where an installed monitor would have had a reason to act.
    move({400, 10});
    EXPECT_EQ(activity.totals().tuckly[sim::Activity::monitorCallback], callbacks)
        << "no monitor to wake";
    status.hideItems();
    // Checked before settling: the monitor must be there from the request on, not from the moment
    // the restriction becomes active.
    EXPECT_TRUE(status.isClockMonitorInstalled()) << "while the activation is on its way";
    settle();
    move(centerOf(barFrame("clock")));
    ASSERT_TRUE(status.liftedForClock());
    EXPECT_TRUE(status.isClockMonitorInstalled()) << "lifted: the leave needs the pointer";
    move({400, 500});
    advance(0.6);
    EXPECT_TRUE(status.isClockMonitorInstalled()) << "hidden again";
    status.enterStoppingState();
    // Stopping removes the monitor at once, without a settle, although items were still hidden.
    EXPECT_FALSE(status.isClockMonitorInstalled());
}

TEST_F(LiveTimersTest, AMoveFarFromTheMenuBarAsksTheSystemNothing) {
    auto& status = launchHiding();
    ASSERT_TRUE(status.isClockMonitorInstalled());
    const auto& activity = machine().desktop().activity();
    const auto before = activity.totals().tuckly;
    // The path runs from (100, 100) to (1260, 825), so even its highest point is well below the
    // 40-point band.
    for (int i = 0; i < 30; ++i)
        move({100.0 + 40 * i, 100.0 + 25 * i});
    const auto moved = activity.totals().tuckly - before;
    // Moves over Tuckly's own Welcome window never reach its global monitor.
    EXPECT_GT(moved[sim::Activity::monitorCallback], 10u);
    // The distance check has to come before the permission check and the screen lookup, because a
    // global monitor is woken by every move.
    EXPECT_EQ(moved[sim::Activity::trustCheck], 0u);
    EXPECT_EQ(moved[sim::Activity::screenList], 0u);
    EXPECT_FALSE(status.clockCheckInFlight());

    // Into the band it looks, and tests the clock.
    setLatency(kAgentPid, 100);
    move({50, 10});
    // Counted from the same starting point. The screen count was zero after the far moves, so any
    // growth belongs to this single move.
    const auto banded = activity.totals().tuckly - before;
    EXPECT_GT(banded[sim::Activity::screenList], 0u);
    EXPECT_TRUE(status.clockCheckInFlight());
}

TEST_F(LiveTimersTest, TheReapplyWaitsWhileLiftedForTheClock) {
    auto& status = launchHiding();
    // A re-apply made just before the pointer reached the clock does not hide again while the
    // lift holds; and lifted means no restriction, so a launch schedules nothing.
    status.scheduleReapply();
    move(centerOf(barFrame("clock")));
    ASSERT_TRUE(status.liftedForClock());
    ASSERT_FALSE(machine().launchOtherApp(launchedApp(620, "com.example.during")));
    // Read after the lift and the launch, so only what the pending delays do next can change it.
    const auto generation = status.restriction().generation();
    // Passes the 250 ms delay of the re-apply scheduled before the lift, and of any the launch
    // might have scheduled.
    advance(0.3);
    EXPECT_EQ(status.restriction().generation(), generation) << "suppressed while lifted";
    EXPECT_TRUE(status.liftedForClock());
}

// A lift ends once the pointer has left the clock, whatever happens in between.
TEST_F(LiveTimersTest, ALateYesAfterThePointerLeftTheBandLiftsNothing) {
    auto& status = launchHiding();
    setLatency(kAgentPid, 100);  // the clock test answers after the pointer has gone
    move(centerOf(barFrame("clock")));
    ASSERT_TRUE(status.clockCheckInFlight());
    move({400, 500});  // and rests there

    // Covers the late answer and the 0.5 s leave delay. A lift made by that answer would last,
    // since the resting pointer sends no further move to end it.
    advance(2);
    EXPECT_FALSE(status.liftedForClock());
    EXPECT_TRUE(status.restriction().isActive());
    EXPECT_FALSE(isOnBar(kBeta));
}

TEST_F(LiveTimersTest, ALiftEndsWithoutAccessibility) {
    auto& status = launchHiding();
    move(centerOf(barFrame("clock")));
    ASSERT_TRUE(status.liftedForClock());
    auto permissions = machine().permissions();
    // Withdrawn during the lift. Ending a lift must not depend on the permission, or the items
    // would stay visible for good.
    permissions.accessibility = false;
    machine().setPermissions(permissions);

    move({400, 500});
    // Past the 0.5 s leave delay, as with the permission granted.
    advance(0.6);
    EXPECT_FALSE(status.liftedForClock());
    settle();
    EXPECT_TRUE(status.restriction().isActive());
    EXPECT_FALSE(isOnBar(kBeta));
}

}  // namespace
}  // namespace tuckly
