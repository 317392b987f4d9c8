// The glyph refresh cycle on the simulated Mac: real scans, a real capture of the rendered menu
// bar, and the confirmation by a second scan.

#include "status/glyph_refresh.h"

#include <gtest/gtest.h>

#include "app/sim_app_fixture.h"

namespace tuckly {
namespace {

using test::kAlpha;
using test::kBeta;
using test::kGamma;

constexpr const char* kCaptureFailed = "Tuckly: menu bar capture failed: ";

BarApp barApp(std::string key, std::vector<Rect> frames) {
    BarApp app;
    app.bundleID = std::move(key);
    app.frames = std::move(frames);
    return app;
}

class GlyphRefreshTest : public test::SimAppTest {
  protected:
    // Launches with Alpha and Gamma hidden by the toggle, in the Shown state.
    StatusController& launchWith(sim::DesktopConfig config = test::testDesktop()) {
        boot({{kAlpha, ItemMode::toggled}, {kGamma, ItemMode::toggled}}, false, std::move(config));
        return launch();
    }

    // A completion that counts its calls.
    std::function<void()> counted() {
        return [this] { ++completions; };
    }

    // Seconds since the test began at the store's last capture, -1 when none.
    double capturedAt() {
        const auto at = controller().pictures().store().capturedAt();
        return at ? toSeconds(*at - start) : -1;
    }
    void markStart() { start = loop().now(); }
    // Moves time on to this many seconds after the start.
    void advanceTo(double secondsSinceStart) {
        loop().advance(start + seconds(secondsSinceStart) - loop().now());
    }

    const std::vector<GlyphShot>* shotsOf(const std::string& key) {
        return controller().pictures().store().shotsFor(key);
    }

    bool logged(const std::string& prefix) {
        const auto lines = machine().log();
        return std::any_of(lines.begin(), lines.end(), [&](const sim::LogLine& line) {
            return line.message.rfind(prefix, 0) == 0;
        });
    }

    int completions = 0;
    TimePoint start{};
};

// Gamma's items sit 3 points further left on every other read: two scans in a row never agree.
sim::DesktopConfig gammaMoves() {
    auto config = test::testDesktop();
    config.apps[2].shiftPoints = 3;
    return config;
}

TEST_F(GlyphRefreshTest, StoresOnlyTheItemsThatStayedPutAndRetriesTheRestUpToAttemptThree) {
    auto& status = launchWith(gammaMoves());
    markStart();
    status.pictures().refresh(0, counted());
    loop().runUntilIdle();

    ASSERT_TRUE(shotsOf(kAlpha));
    EXPECT_EQ(shotsOf(kAlpha)->size(), 1u);
    EXPECT_FALSE(shotsOf(kGamma)) << "it moved between the scans";
    EXPECT_NEAR(capturedAt(), 0, 1e-9);
    EXPECT_TRUE(status.pictures().capturing()) << "a retry is pending";
    EXPECT_EQ(completions, 0);

    // Each retry stores Alpha again, 0.4 s apart.
    for (double at : {0.4, 0.8, 1.2}) {
        advanceTo(at - 0.05);
        EXPECT_NEAR(capturedAt(), at - 0.4, 1e-9);
        advanceTo(at + 0.05);
        EXPECT_NEAR(capturedAt(), at, 1e-9);
    }
    EXPECT_FALSE(shotsOf(kGamma));
    EXPECT_FALSE(status.pictures().capturing());
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(toSeconds(status.inventoryAt() - start), 1.2, 1e-9)
        << "the last second scan became the inventory";

    loop().advance(seconds(1.5));
    EXPECT_NEAR(capturedAt(), 1.2, 1e-9) << "attempt 3 was the last";
    EXPECT_EQ(completions, 1);
}

TEST_F(GlyphRefreshTest, ANewRequestDuringARetryWaitReturnsAtOnceAndLeavesTheCycleAlone) {
    auto& status = launchWith(gammaMoves());
    status.pictures().refresh(0, counted());
    loop().runUntilIdle();
    ASSERT_TRUE(status.pictures().capturing());

    int second = 0;
    status.pictures().refresh(0, [&] { ++second; });
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(status.pictures().capturing());

    loop().advance(seconds(1.3));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(status.pictures().capturing());
}

// Whoever waits on a cycle is told it ended, also when the controller went away during the
// wait before a retry.
TEST_F(GlyphRefreshTest, ACycleWaitingToRetryCompletesWhenTheControllerIsGone) {
    auto& status = launchWith(gammaMoves());
    status.pictures().refresh(0, counted());
    loop().runUntilIdle();
    ASSERT_TRUE(status.pictures().capturing()) << "waiting 0.4 s to retry Gamma";

    releaseDelegate();
    loop().advance(seconds(1));
    EXPECT_EQ(completions, 1);
}

TEST_F(GlyphRefreshTest, AnAppWithARejectedPictureIsNotStoredAndKeepsItsEarlierPictures) {
    auto& status = launchWith();
    status.pictures().refresh(0, counted());
    loop().runUntilIdle();
    ASSERT_TRUE(shotsOf(kGamma));
    const std::vector<GlyphShot> earlier = *shotsOf(kGamma);
    ASSERT_EQ(completions, 1);

    // Gamma comes back with three items, the middle one drawing nothing the slicer accepts.
    ASSERT_FALSE(machine().quitOtherApp(103));
    auto gamma = test::testApp(113, kGamma, "Gamma", "/Applications/Gamma.app/Contents/MacOS/Gamma",
                               {26, 26, 26});
    gamma.items[1].picture = "blank";
    ASSERT_FALSE(machine().launchOtherApp(gamma));

    markStart();
    status.pictures().refresh(0, counted());
    loop().advance(seconds(1.3));
    EXPECT_EQ(completions, 2);
    ASSERT_TRUE(shotsOf(kGamma));
    EXPECT_EQ(*shotsOf(kGamma), earlier) << "2 pictures for 3 items confirm nothing";
    EXPECT_NEAR(capturedAt(), 1.2, 1e-9) << "Alpha was stored on every attempt";
}

// One app whose pictures can never be confirmed backs off alone: another app's new items are
// photographed at the next tick, not after the back-off.
TEST_F(GlyphRefreshTest, OneAppBackingOffLeavesTheOthersToBePhotographed) {
    auto config = test::testDesktop();
    config.apps[2].items.push_back({.width = 26, .picture = "blank"});  // never confirmed
    auto& status = launchWith(config);
    loop().advance(seconds(8));
    ASSERT_FALSE(shotsOf(kGamma));
    ASSERT_TRUE(shotsOf(kAlpha));
    ASSERT_EQ(shotsOf(kAlpha)->size(), 1u);

    // Alpha comes back with a second item.
    ASSERT_FALSE(machine().quitOtherApp(101));
    ASSERT_FALSE(machine().launchOtherApp(test::testApp(
        111, kAlpha, "Alpha", "/Applications/Alpha.app/Contents/MacOS/Alpha", {22, 28})));
    loop().advance(seconds(5));
    ASSERT_TRUE(shotsOf(kAlpha));
    EXPECT_EQ(shotsOf(kAlpha)->size(), 2u);
    EXPECT_FALSE(status.pictures().capturing());
}

struct HideDuringCase {
    const char* name;
    double scanLatencyMs;        // Gamma's answer time: the scans take this long
    double captureDelaySeconds;  // the capture takes this long
    double hideAfterSeconds;
    bool captureAttempted;
};

void PrintTo(const HideDuringCase& c, std::ostream* os) {
    *os << c.name;
}

class HideDuringCycleTest : public GlyphRefreshTest,
                            public testing::WithParamInterface<HideDuringCase> {};

// The bar changes under the photograph: the cycle gives up, stores nothing and does not retry.
TEST_P(HideDuringCycleTest, EndsTheCycleWithoutStoring) {
    const auto& c = GetParam();
    auto config = test::testDesktop();
    config.apps[2].latencyMs = c.scanLatencyMs;
    config.faults.captureDelaySeconds = c.captureDelaySeconds;
    // Where no capture may happen, one would leave its log line; where one happens, it works.
    config.faults.captureFails = !c.captureAttempted;
    auto& status = launchWith(config);
    loop().advance(seconds(2));

    status.pictures().refresh(0, counted());
    loop().advance(seconds(c.hideAfterSeconds));
    ASSERT_TRUE(status.pictures().capturing());
    status.hideItems();

    loop().advance(seconds(5));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(status.pictures().capturing());
    EXPECT_TRUE(status.pictures().store().shots().empty());
    EXPECT_FALSE(status.pictures().store().capturedAt());
    EXPECT_FALSE(logged(kCaptureFailed));
}

INSTANTIATE_TEST_SUITE_P(Cases, HideDuringCycleTest,
                         testing::Values(HideDuringCase{"DuringTheFirstScan", 50, 0, 0.1, false},
                                         HideDuringCase{"DuringTheCapture", 0, 0.3, 0.1, true}),
                         [](const testing::TestParamInfo<HideDuringCase>& param) {
                             return param.param.name;
                         });

// Alpha stays put when Beta comes back left of it, yet its picture was taken while the bar
// was changing: the state check before storing keeps it out.
TEST_F(GlyphRefreshTest, ShowingEverythingDuringTheCaptureStoresNothingEvenForItemsThatStayed) {
    auto config = test::testDesktop();
    config.faults.captureDelaySeconds = 0.3;
    boot({{kAlpha, ItemMode::toggled}, {kBeta, ItemMode::always}, {kGamma, ItemMode::toggled}},
         false, config);
    auto& status = launch();
    loop().advance(seconds(1));  // the launch photographs Beta, then hides it
    ASSERT_TRUE(machine().restriction().active);
    const auto before = status.pictures().store().capturedAt();

    markStart();
    status.pictures().refresh(0, counted());
    advanceTo(0.1);
    status.showEverything();
    advanceTo(0.45);  // the cycle has ended; the show's own refresh has not stored yet
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(status.pictures().capturing());
    EXPECT_EQ(status.pictures().store().capturedAt(), before);
}

TEST_F(GlyphRefreshTest, AFailedCaptureIsLoggedAndRetriedWithoutStoring) {
    auto config = test::testDesktop();
    config.faults.captureFails = true;
    auto& status = launchWith(config);
    status.pictures().refresh(0, counted());
    loop().advance(seconds(1.3));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(status.pictures().store().shots().empty());
    EXPECT_FALSE(status.pictures().store().capturedAt());
    const auto lines = machine().log();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const sim::LogLine& line) {
                                return line.message.rfind(kCaptureFailed, 0) == 0;
                            }),
              1)
        << "once for the cycle, not for each attempt";
    EXPECT_EQ(machine().desktop().windowCaptures().size(), 4u) << "attempt 0 and three retries";
}

struct PermissionCase {
    const char* name;
    sim::PermissionsConfig permissions;
};

void PrintTo(const PermissionCase& c, std::ostream* os) {
    *os << c.name;
}

class MissingPermissionTest : public GlyphRefreshTest,
                              public testing::WithParamInterface<PermissionCase> {};

TEST_P(MissingPermissionTest, NoCycleRunsAndTheStoreKeepsWhatItHas) {
    auto& status = launchWith();
    machine().setPermissions(GetParam().permissions);
    status.pictures().refresh(0, counted());
    EXPECT_EQ(completions, 1) << "at once";
    EXPECT_FALSE(status.pictures().capturing());
    loop().advance(seconds(40));
    EXPECT_FALSE(status.pictures().store().capturedAt()) << "nor from the periodic refresh";
    if (!GetParam().permissions.screenRecording) {
        EXPECT_FALSE(status.pictures().needsRefresh()) << "even with an empty store";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingPermissionTest,
    testing::Values(
        PermissionCase{"ScreenRecording", {.accessibility = true, .screenRecording = false}},
        PermissionCase{"Accessibility", {.accessibility = false, .screenRecording = true}}),
    [](const testing::TestParamInfo<PermissionCase>& param) { return param.param.name; });

TEST_F(GlyphRefreshTest, ARetryThatFindsThePermissionGoneEndsTheCycle) {
    auto& status = launchWith(gammaMoves());
    status.pictures().refresh(0, counted());
    loop().runUntilIdle();
    ASSERT_TRUE(status.pictures().capturing());
    machine().setPermissions({.accessibility = true, .screenRecording = false});
    loop().advance(seconds(0.4));
    EXPECT_FALSE(status.pictures().capturing());
    EXPECT_EQ(completions, 1);
}

// Pictures of a bar that stands still stay right however old they are: the refresh takes
// them once and then not again until something on the bar changes.
TEST_F(GlyphRefreshTest, ThePeriodicRefreshTakesNoNewPicturesOfABarThatStandsStill) {
    auto& status = launchWith();
    markStart();
    EXPECT_TRUE(status.pictures().needsRefresh()) << "nothing stored yet";
    loop().advance(seconds(3));
    EXPECT_NEAR(capturedAt(), 3, 1e-9) << "the first tick";
    EXPECT_FALSE(status.pictures().needsRefresh());

    loop().advance(seconds(120));
    EXPECT_NEAR(capturedAt(), 3, 1e-9);
}

TEST_F(GlyphRefreshTest, ThePeriodicRefreshTakesNoPicturesWhileHiddenOrWithTheRowOpen) {
    auto& status = launchWith();
    status.hideItems();
    loop().advance(seconds(40));
    EXPECT_FALSE(status.pictures().store().capturedAt()) << "an empty store would need pictures";

    markStart();
    status.showEverything();
    loop().advance(seconds(1));
    EXPECT_NEAR(capturedAt(), 0.4, 1e-9) << "the show's own refresh";
    status.secondRow().open();
    ASSERT_TRUE(status.row().isVisible());
    loop().advance(seconds(40));
    EXPECT_NEAR(capturedAt(), 0.4, 1e-9) << "stale by now, but the row is open";
}

TEST_F(GlyphRefreshTest, ShowingStartsACycle04SecondsLaterIfStillShown) {
    auto& status = launchWith();
    status.hideItems();
    settle();
    markStart();

    status.showItems();
    loop().advance(seconds(0.3));
    status.hideItems();  // back before the refresh: nothing to photograph
    loop().advance(seconds(0.5));
    EXPECT_FALSE(status.pictures().store().capturedAt());

    status.showEverything();
    loop().advance(seconds(0.39));
    EXPECT_FALSE(status.pictures().store().capturedAt());
    loop().advance(seconds(0.01));
    EXPECT_NEAR(capturedAt(), 1.2, 1e-9);
    EXPECT_TRUE(shotsOf(kAlpha) && shotsOf(kGamma));
}

TEST_F(GlyphRefreshTest, ALateLaunchCaptureLetsTheFallbackHideAt3SecondsAndStoresNothing) {
    auto config = test::testDesktop();
    config.faults.captureDelaySeconds = 5;
    boot({{kAlpha, ItemMode::toggled}}, /*hideOnLaunch=*/true, config);
    auto& status = launch();
    markStart();
    advanceTo(2.9);
    EXPECT_FALSE(status.isHidden());
    EXPECT_TRUE(status.pictures().capturing()) << "the launch's capture is under way";
    advanceTo(3.05);
    EXPECT_TRUE(status.isHidden());

    advanceTo(7);
    EXPECT_FALSE(status.pictures().capturing());
    EXPECT_TRUE(status.pictures().store().shots().empty())
        << "the bar changed under the photograph";
    EXPECT_TRUE(status.isHidden());
    EXPECT_TRUE(machine().alerts().empty());
}

TEST(CaptureCandidatesTest, PhotographsHideableVisibleAppsAndProcessAppsOnlyWithoutRestriction) {
    const Rect onBar{1300, 0, 22, 24};
    const Rect offBar{1300, -30, 22, 24};
    const std::vector<BarApp> apps = {
        barApp("a", {onBar}),    barApp("hidden", {onBar}),    barApp("shown", {onBar}),
        barApp("off", {offBar}), barApp("process:p", {onBar}), barApp("process:gone", {offBar}),
    };
    const std::set<std::string> hideable = {"a", "hidden", "off"};
    const std::set<std::string> hiddenNow = {"hidden"};

    auto keys = [](const std::vector<BarApp>& list) {
        std::vector<std::string> out;
        for (const auto& app : list)
            out.push_back(app.bundleID);
        return out;
    };
    EXPECT_EQ(keys(captureCandidatesAmong(apps, hideable, hiddenNow, false)),
              (std::vector<std::string>{"a", "process:p"}));
    EXPECT_EQ(keys(captureCandidatesAmong(apps, hideable, hiddenNow, true)),
              std::vector<std::string>{"a"});
}

// Two instances of one bundle, or two helpers without a bundle identifier sharing an
// executable name, carry one key: neither is photographed, so neither can block the cycle or
// lend the other its pictures.
TEST(CaptureCandidatesTest, LeavesOutKeysThatTwoAppsShare) {
    const std::vector<BarApp> apps = {
        barApp("a", {{1300, 0, 22, 24}}),         barApp("twice", {{1200, 0, 22, 24}}),
        barApp("process:p", {{1100, 0, 20, 24}}), barApp("twice", {{1250, 0, 30, 24}}),
        barApp("process:p", {{1000, 0, 20, 24}}),
    };
    std::vector<std::string> keys;
    for (const BarApp& app : captureCandidatesAmong(apps, {"a", "twice"}, {}, false))
        keys.push_back(app.bundleID);
    EXPECT_EQ(keys, std::vector<std::string>{"a"});
}

TEST(SamePlacementTest, AllowsAPointOfDriftInPositionAndWidth) {
    const BarApp a = barApp("a", {{1340, 0, 30, 24}, {1300, 0, 22, 24}});
    struct Case {
        const char* name;
        BarApp other;
        bool same;
    };
    const Case cases[] = {
        {"identical, listed in another order", barApp("a", {{1300, 0, 22, 24}, {1340, 0, 30, 24}}),
         true},
        {"moved 1 point", barApp("a", {{1301, 0, 22, 24}, {1339, 0, 30, 24}}), true},
        {"moved 3 points", barApp("a", {{1297, 0, 22, 24}, {1337, 0, 30, 24}}), false},
        {"1.5 points wider", barApp("a", {{1300, 0, 23.5, 24}, {1340, 0, 30, 24}}), false},
        {"one item fewer", barApp("a", {{1300, 0, 22, 24}}), false},
        {"an off-bar frame does not count",
         barApp("a", {{1300, 0, 22, 24}, {1340, 0, 30, 24}, {1200, -30, 22, 24}}), true},
        {"another key", barApp("b", {{1300, 0, 22, 24}, {1340, 0, 30, 24}}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(samePlacement(a, c.other), c.same) << c.name;
}

TEST(ConfirmedKeysTest, NeedsTheAppAgainInPlaceAndAPictureForEveryItem) {
    const Rect first{1300, 0, 22, 24};
    const Rect second{1340, 0, 30, 24};
    const std::vector<BarApp> candidates = {barApp("whole", {first, second}),
                                            barApp("short", {first, second}),
                                            barApp("gone", {first}), barApp("moved", {first})};
    const std::vector<BarApp> secondScan = {
        barApp("whole", {first, second}), barApp("short", {first, second}),
        barApp("moved", {{1297, 0, 22, 24}}),
        barApp("moved", {first})};  // only the first entry with a key counts
    const auto shot = [](int index) {
        return GlyphShot{.index = index, .x = 0, .width = 0, .image = {}};
    };
    const ShotMap shots = {{"whole", {shot(0), shot(1)}},
                           {"short", {shot(0)}},
                           {"gone", {shot(0)}},
                           {"moved", {shot(0)}}};
    EXPECT_EQ(confirmedKeys(candidates, secondScan, shots), std::set<std::string>{"whole"});
}

}  // namespace
}  // namespace tuckly
