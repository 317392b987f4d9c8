// The temporary reveal on the simulated Mac under mock time: a pick brings one hidden app back
// and presses its item (with retries), and the reveal ends with a click elsewhere, the timeout,
// a new pick or the user's show actions.

#include <gtest/gtest.h>

#include "app/sim_app_fixture.h"
#include "sim/events/pointer_input.h"

namespace tuckly {
namespace {

using test::kAlpha;
using test::kBeta;
using test::kGamma;
using test::kHelper;

class TemporaryRevealTest : public test::SimAppTest {
  protected:
    // Alpha always hidden, Beta and the helper's items hidden with the toggle; in the Hidden
    // state, with one inventory taken while everything was visible.
    StatusController& launchHiding(ModeTable modes = {{kAlpha, ItemMode::always},
                                                      {kBeta, ItemMode::toggled}}) {
        sim::DesktopConfig config = test::testDesktop();
        config.apps.insert(
            config.apps.begin(),
            test::testApp(300, "com.apple.MenuBarAgent", "MenuBarAgent",
                          "/System/Library/CoreServices/MenuBarAgent.app/Contents/MacOS/"
                          "MenuBarAgent",
                          {}));
        boot(modes, false, config);
        auto& status = launch();
        settle();
        status.hideItems();
        settle();
        return status;
    }

    BarApp hidden(StatusController& status, const std::string& key) {
        for (const auto& app : status.hiddenApps()) {
            if (app.bundleID == key)
                return app;
        }
        ADD_FAILURE() << key << " is not listed as hidden";
        return {};
    }

    void setPressFails(bool fails) {
        auto faults = machine().faults();
        faults.pressFails = fails;
        machine().setFaults(faults);
    }
    void advance(double secondsToAdvance) { loop().advance(seconds(secondsToAdvance)); }
    void clickAt(Point point) {
        const auto error = sim::clickAt(machine(), sim::MouseButton::left, point);
        ASSERT_FALSE(error) << *error;
        loop().runUntilIdle();
    }
    std::vector<double> pressTimes(const TimePoint since) {
        std::vector<double> times;
        for (const auto& press : machine().itemPresses())
            times.push_back(toSeconds(press.time - since));
        return times;
    }

    void setActivationDelay(double delay) {
        auto faults = machine().faults();
        faults.activationDelaySeconds = delay;
        machine().setFaults(faults);
    }

    static constexpr Point kDesk{400, 500};
    static constexpr pid_t kBetaPid = 102;  // the test desktop's Beta
    // The test desktop's system answers the reveal's activation 0.05 s after the pick; the
    // press looks for the item every 0.05 s and finds it back at its look of that moment.
    static constexpr double kFirstPress = 0.05;
};

TEST_F(TemporaryRevealTest, APickRevealsTheAppAndPressesItsItem) {
    auto& status = launchHiding();
    const TimePoint pick = loop().now();
    status.pickItem(hidden(status, kBeta), 1);
    EXPECT_EQ(status.temporarilyShown(), kBeta);
    settle();
    EXPECT_TRUE(isOnBar(kBeta));
    EXPECT_FALSE(isOnBar(kAlpha));

    advance(1);
    const auto presses = machine().itemPresses();
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].key, kBeta);
    EXPECT_EQ(presses[0].itemIndex, 0) << "the second from the left is Beta's first item";
    EXPECT_NEAR(toSeconds(presses[0].time - pick), kFirstPress, 1e-9);
    ASSERT_EQ(machine().openAppMenus().size(), 1u) << "the press opened Beta's menu";
}

// The press waits for the system to bring the item back, however long it takes, and no
// longer: the first press lands, on the item where it now is, one look after the answer.
class TemporaryRevealDelayTest : public TemporaryRevealTest,
                                 public ::testing::WithParamInterface<double> {};

TEST_P(TemporaryRevealDelayTest, TheFirstPressLandsAsSoonAsTheItemIsBack) {
    const double delay = GetParam();  // how long the system takes to answer the activation
    auto& status = launchHiding();
    setActivationDelay(delay);
    const TimePoint pick = loop().now();
    status.pickItem(hidden(status, kBeta), 0);
    advance(4);
    const auto times = pressTimes(pick);
    ASSERT_EQ(times.size(), 1u) << "one press, the first";
    EXPECT_GE(times[0], delay - 1e-9) << "not before the item is back";
    EXPECT_LE(times[0], delay + TemporaryReveal::kItemLookIntervalSeconds + 1e-9);
    const auto menus = machine().openAppMenus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_GE(menus[0].frame.y, 0) << "the menu opened under the item on the bar";
}

INSTANTIATE_TEST_SUITE_P(SystemAnswers, TemporaryRevealDelayTest,
                         ::testing::Values(0.0, 0.05, 0.3, 1.2));

TEST_F(TemporaryRevealTest, AFailingPressIsRetriedEvery400ms) {
    auto& status = launchHiding();
    setPressFails(true);
    const TimePoint pick = loop().now();
    status.pickItem(hidden(status, kBeta), 0);
    advance(kFirstPress + 0.6);  // the first two presses fail
    setPressFails(false);
    advance(3);
    const auto times = pressTimes(pick);
    ASSERT_EQ(times.size(), 1u) << "no press after the one that landed";
    EXPECT_NEAR(times[0], kFirstPress + 0.8, 1e-9);
}

// Presses are tried every 0.4 s from the first, five in all, and no more.
TEST_F(TemporaryRevealTest, TheFifthPressIsTheLast) {
    auto& status = launchHiding();
    setPressFails(true);
    const TimePoint pick = loop().now();
    status.pickItem(hidden(status, kBeta), 0);
    advance(kFirstPress + 1.4);
    setPressFails(false);
    advance(5);
    const auto times = pressTimes(pick);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0], kFirstPress + 1.6, 1e-9);
}

TEST_F(TemporaryRevealTest, NoSixthPress) {
    auto& status = launchHiding();
    setPressFails(true);
    const TimePoint pick = loop().now();
    status.pickItem(hidden(status, kBeta), 0);
    advance(kFirstPress + 1.7);
    setPressFails(false);
    advance(5);
    EXPECT_TRUE(pressTimes(pick).empty());
}

TEST_F(TemporaryRevealTest, ClicksWithinTheGraceAreIgnoredAndAClickElsewhereEndsTheReveal) {
    auto& status = launchHiding();
    status.pickItem(hidden(status, kBeta), 0);
    advance(0.5);
    clickAt(kDesk);
    advance(1);
    EXPECT_EQ(status.temporarilyShown(), kBeta) << "0.5 s after the pick: ignored";

    clickAt(kDesk);
    advance(0.29);
    EXPECT_EQ(status.temporarilyShown(), kBeta);
    advance(0.02);
    EXPECT_FALSE(status.temporarilyShown()) << "0.3 s after the click";
    EXPECT_FALSE(status.isRevealMonitorInstalled());
    settle();
    EXPECT_FALSE(isOnBar(kBeta)) << "hidden again";
    EXPECT_TRUE(status.isHidden());
}

TEST_F(TemporaryRevealTest, AClickIntoTheRevealedAppsMenuKeepsTheReveal) {
    auto& status = launchHiding();
    status.pickItem(hidden(status, kBeta), 0);
    advance(1);
    const auto menus = machine().openAppMenus();
    ASSERT_EQ(menus.size(), 1u);
    const Rect menu = menus[0].frame;
    clickAt({menu.x + menu.width / 2, menu.y + menu.height / 2});
    advance(1);
    EXPECT_EQ(status.temporarilyShown(), kBeta);
    EXPECT_EQ(machine().openAppMenus().size(), 1u) << "the menu stays open";

    clickAt(kDesk);
    EXPECT_TRUE(machine().openAppMenus().empty()) << "a click outside closes the menu";
    advance(0.31);
    EXPECT_FALSE(status.temporarilyShown());
}

TEST_F(TemporaryRevealTest, TheRevealEndsAfter20Seconds) {
    auto& status = launchHiding();
    status.pickItem(hidden(status, kBeta), 0);
    advance(19.9);
    EXPECT_EQ(status.temporarilyShown(), kBeta);
    advance(0.2);
    EXPECT_FALSE(status.temporarilyShown());
    settle();
    EXPECT_FALSE(isOnBar(kBeta));
}

TEST_F(TemporaryRevealTest, TheFirstTimeoutEndsASecondRevealOfTheSameApp) {
    auto& status = launchHiding();
    const BarApp beta = hidden(status, kBeta);
    status.pickItem(beta, 0);
    advance(10);
    status.pickItem(beta, 0);
    advance(10.1);
    EXPECT_FALSE(status.temporarilyShown()) << "the timeout compares only the key";
}

TEST_F(TemporaryRevealTest, ASecondPickHidesTheFirstAppAgain) {
    auto& status = launchHiding();
    status.pickItem(hidden(status, kBeta), 0);
    settle();
    ASSERT_TRUE(isOnBar(kBeta));
    status.pickItem(hidden(status, kAlpha), 0);
    EXPECT_EQ(status.temporarilyShown(), kAlpha);
    settle();
    EXPECT_TRUE(isOnBar(kAlpha));
    EXPECT_FALSE(isOnBar(kBeta));
}

TEST_F(TemporaryRevealTest, RevealingAProcessAppLiftsTheWholeRestriction) {
    auto& status = launchHiding();
    status.pickItem(hidden(status, kHelper), 0);
    EXPECT_FALSE(status.restriction().isActive());
    settle();
    EXPECT_TRUE(isOnBar(kHelper));
    EXPECT_TRUE(isOnBar(kAlpha));
    advance(20);
    EXPECT_TRUE(status.restriction().isActive()) << "re-applied when the reveal ends";
    settle();
    EXPECT_FALSE(isOnBar(kHelper));
}

TEST_F(TemporaryRevealTest, RevealingTheOnlyHiddenAppDropsTheRestriction) {
    auto& status = launchHiding({{kBeta, ItemMode::toggled}});
    status.pickItem(hidden(status, kBeta), 0);
    EXPECT_FALSE(status.restriction().isActive());
}

TEST_F(TemporaryRevealTest, HidingDuringARevealKeepsTheRevealedAppAllowed) {
    auto& status = launchHiding();
    status.showItems();
    settle();
    status.pickItem(hidden(status, kAlpha), 0);  // Alpha is always hidden: shown for the pick
    status.hideItems();
    settle();
    EXPECT_TRUE(status.isHidden());
    EXPECT_EQ(status.temporarilyShown(), kAlpha);
    EXPECT_TRUE(isOnBar(kAlpha));
    EXPECT_FALSE(isOnBar(kBeta));
}

TEST_F(TemporaryRevealTest, ShowActionsEndTheRevealWithoutReapplying) {
    auto& status = launchHiding();
    status.pickItem(hidden(status, kBeta), 0);
    status.showItems();
    EXPECT_FALSE(status.temporarilyShown());
    EXPECT_FALSE(status.isRevealMonitorInstalled());

    status.hideItems();
    settle();
    status.pickItem(hidden(status, kBeta), 0);
    status.showEverything();
    EXPECT_FALSE(status.temporarilyShown());
    EXPECT_FALSE(status.restriction().isActive());
}

// The pick's press belongs to its reveal: once the person hides or shows again, an item that
// comes back late is left alone rather than opening a menu nobody is waiting for.
TEST_F(TemporaryRevealTest, TheNextHideOrShowStopsAPressStillWaiting) {
    auto& status = launchHiding();
    setActivationDelay(1.2);
    status.pickItem(hidden(status, kBeta), 0);
    advance(0.3);
    status.showItems();
    status.hideItems();
    advance(6);
    EXPECT_TRUE(machine().itemPresses().empty());
    EXPECT_TRUE(machine().openAppMenus().empty());
}

// Each look asks the app, and a slow app answers slowly: the wait for the item is bounded by
// time, not by the number of looks. Here each look and the press cost the app's answers (about
// a second each with the refresh's scans between them on the same queue); forty looks would
// take well over ten seconds.
TEST_F(TemporaryRevealTest, ASlowAppsItemIsPressedWhenTheWaitEnds) {
    auto& status = launchHiding();
    setActivationDelay(30);  // the system never brings it back in time
    ASSERT_TRUE(machine().desktop().apps().setResponsiveness(kBetaPid, 150, false));
    const TimePoint pick = loop().now();
    status.pickItem(hidden(status, kBeta), 0);
    advance(6);
    const auto times = pressTimes(pick);
    ASSERT_FALSE(times.empty());
    EXPECT_GE(times[0], TemporaryReveal::kItemLookSeconds);
    EXPECT_LE(times[0], TemporaryReveal::kItemLookSeconds + 4);
}

TEST_F(TemporaryRevealTest, APickWithNothingHiddenOnlyPresses) {
    boot({{kBeta, ItemMode::toggled}}, false, test::testDesktop());
    auto& status = launch();
    settle();
    status.showEverything();
    settle();
    BarApp beta;
    for (const auto& app : status.inventory()) {
        if (app.bundleID == kBeta)
            beta = app;
    }
    ASSERT_EQ(beta.bundleID, kBeta);
    status.pickItem(beta, 0);
    EXPECT_FALSE(status.temporarilyShown());
    EXPECT_FALSE(status.isRevealMonitorInstalled());
    advance(0.01);
    ASSERT_EQ(machine().itemPresses().size(), 1u) << "pressed at once, on scanQueue";
    EXPECT_EQ(machine().itemPresses()[0].key, kBeta);
}

TEST_F(TemporaryRevealTest, AnAppQuittingMidRevealEndsItCleanly) {
    auto& status = launchHiding();
    setPressFails(true);
    status.pickItem(hidden(status, kBeta), 0);
    advance(0.5);
    ASSERT_FALSE(machine().quitOtherApp(102));
    setPressFails(false);
    advance(3);
    EXPECT_TRUE(machine().itemPresses().empty()) << "nothing to press once Beta is gone";
    advance(20);
    EXPECT_FALSE(status.temporarilyShown());
    EXPECT_TRUE(status.restriction().isActive());
    EXPECT_EQ(allowedBundleIDs(),
              (std::vector<std::string>{"com.apple.MenuBarAgent", kGamma, test::kTucklyID}));
}

// Hiding that is asked for but not in force counts as hiding: the pick reveals, or the picked
// app would be hidden again under its open menu.
TEST_F(TemporaryRevealTest, APickWhileTheFirstActivationIsOnItsWayReveals) {
    boot({{kBeta, ItemMode::toggled}}, false, test::testDesktop());
    auto& status = launch();
    settle();
    setActivationDelay(1);
    status.hideItems();
    ASSERT_TRUE(status.restriction().isPending());

    status.pickItem(hidden(status, kBeta), 0);
    EXPECT_EQ(status.temporarilyShown(), kBeta);
    advance(1.5);
    EXPECT_TRUE(isOnBar(kBeta));
    EXPECT_EQ(machine().openAppMenus().size(), 1u);
}

TEST_F(TemporaryRevealTest, APickWhileAClockLiftIsLeavingReveals) {
    auto& status = launchHiding();
    Point clock{};
    for (const auto& item : machine().menuBarItems()) {
        if (item.key == "clock")
            clock = {item.frame.x + item.frame.width / 2, item.frame.y + item.frame.height / 2};
    }
    ASSERT_FALSE(sim::movePointer(machine(), clock));
    loop().runUntilIdle();
    ASSERT_TRUE(status.liftedForClock());
    ASSERT_FALSE(sim::movePointer(machine(), kDesk));
    loop().runUntilIdle();

    status.pickItem(hidden(status, kBeta), 0);
    EXPECT_EQ(status.temporarilyShown(), kBeta);
    advance(1);
    EXPECT_TRUE(isOnBar(kBeta));
    EXPECT_FALSE(isOnBar(kAlpha)) << "hiding is back for everything else";
    EXPECT_EQ(machine().openAppMenus().size(), 1u);
}

// The system holds an app outside /Applications to no allow-list: set to "Always shown", it is
// hidden by every restriction like an app without an identifier, so it is listed and revealed
// the same way.
TEST_F(TemporaryRevealTest, AnAppOutsideApplicationsIsListedAndRevealedByLiftingTheRestriction) {
    constexpr const char* kDelta = "com.example.delta";
    auto config = test::testDesktop();
    config.apps.push_back(test::testApp(105, kDelta, "Delta",
                                        "/Users/ann/Apps/Delta.app/Contents/MacOS/Delta", {24}));
    boot({{kAlpha, ItemMode::always}, {kDelta, ItemMode::shown}}, false, config);
    auto& status = launch();
    settle();
    ASSERT_TRUE(status.restriction().isActive());
    ASSERT_FALSE(isOnBar(kDelta));

    status.pickItem(hidden(status, kDelta), 0);
    EXPECT_FALSE(status.restriction().isActive());
    settle();
    EXPECT_TRUE(isOnBar(kDelta));
    advance(20);
    EXPECT_TRUE(status.restriction().isActive()) << "re-applied when the reveal ends";
}

}  // namespace
}  // namespace tuckly
