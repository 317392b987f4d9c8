// The hiding policy on the simulated Mac: what hide, show and show-everything do to the state,
// the menu bar and the restriction, the checks before hiding and their alerts.

#include <gtest/gtest.h>

#include "app/sim_app_fixture.h"

namespace tuckly {
namespace {

using test::kAlpha;
using test::kBeta;
using test::kGamma;
using test::kHelper;
using test::kTucklyID;
using test::kWifi;
using Keys = std::vector<std::string>;

class HidingPolicyTest : public test::SimAppTest {
  protected:
    // Alpha always hidden, Beta and Wi-Fi hidden with the toggle.
    const ModeTable kModes{
        {kAlpha, ItemMode::always}, {kBeta, ItemMode::toggled}, {kWifi, ItemMode::toggled}};

    void setFault(auto change) {
        auto faults = machine().faults();
        change(faults);
        machine().setFaults(faults);
    }
};

TEST_F(HidingPolicyTest, HideTakesTheChosenItemsOffTheBar) {
    boot(kModes);
    auto& status = launch();
    settle();
    EXPECT_FALSE(isOnBar(kAlpha)) << "the always set is hidden from the start";
    EXPECT_TRUE(isOnBar(kBeta));

    status.hideItems();
    EXPECT_TRUE(status.isHidden());
    EXPECT_FALSE(status.showingAll());
    settle();

    EXPECT_TRUE(status.restriction().isActive());
    EXPECT_EQ(allowedBundleIDs(), (Keys{kGamma, kTucklyID}));
    EXPECT_EQ(machine().restriction().configuration->allowedSystemItems,
              MenuBarRestriction::allowedSystemItems({6}));
    for (const char* gone : {kAlpha, kBeta, kWifi, kHelper})
        EXPECT_FALSE(isOnBar(gone)) << gone;
    for (const char* stays : {kGamma, kTucklyID, "system-item:battery", "clock"})
        EXPECT_TRUE(isOnBar(stays)) << stays;
    EXPECT_TRUE(machine().alerts().empty());
}

TEST_F(HidingPolicyTest, ShowBringsTheToggledItemsBackButKeepsTheAlwaysSet) {
    boot(kModes);
    auto& status = launch();
    status.hideItems();
    settle();

    status.showItems();
    settle();
    EXPECT_FALSE(status.isHidden());
    EXPECT_TRUE(isOnBar(kBeta));
    EXPECT_TRUE(isOnBar(kWifi));
    EXPECT_FALSE(isOnBar(kAlpha));
    EXPECT_EQ(allowedBundleIDs(), (Keys{kBeta, kGamma, kTucklyID}));
}

TEST_F(HidingPolicyTest, ShowWithOnlyToggledAppsDropsTheRestriction) {
    boot({{kBeta, ItemMode::toggled}});
    auto& status = launch();
    status.hideItems();
    settle();
    EXPECT_TRUE(status.restriction().isActive());

    status.showItems();
    EXPECT_FALSE(status.restriction().isActive());
    EXPECT_TRUE(isOnBar(kBeta));
    EXPECT_TRUE(isOnBar(kHelper));
}

TEST_F(HidingPolicyTest, ShowEverythingDropsTheRestrictionWhateverTheModes) {
    boot(kModes);
    auto& status = launch();
    status.hideItems();
    settle();

    status.showEverything();
    EXPECT_TRUE(status.showingAll());
    EXPECT_FALSE(status.isHidden());
    EXPECT_FALSE(machine().restriction().active);
    for (const char* key : {kAlpha, kBeta, kWifi, kHelper})
        EXPECT_TRUE(isOnBar(key)) << key;

    status.applyRestriction();
    EXPECT_FALSE(status.restriction().isActive()) << "nothing is hidden while showing all";
}

// Where hiding cannot work: run from outside /Applications, or the framework missing.
enum class Obstacle { downloads, utilities, missingFramework };

class HidingObstacleTest : public HidingPolicyTest, public testing::WithParamInterface<Obstacle> {
  protected:
    void SetUp() override {
        auto config = test::testDesktop();
        switch (GetParam()) {
            case Obstacle::downloads:
                config.bundlePath = "/Users/ann/Downloads/Tuckly.app";
                break;
            case Obstacle::utilities:
                config.bundlePath = "/Applications/Utilities/Tuckly.app";
                break;
            case Obstacle::missingFramework:
                config.faults.restriction = sim::RestrictionAvailability::missingLibrary;
                break;
        }
        boot(kModes, false, config);
        launch();
        if (outsideApplications())
            machine().answerAlert("Not Now");  // the move prompt 0.6 s after launch
        loop().advance(seconds(1));
        alertsAtLaunch = machine().alerts().size();
        ASSERT_EQ(alertsAtLaunch, outsideApplications() ? 1u : 0u);
    }
    bool outsideApplications() const { return GetParam() != Obstacle::missingFramework; }
    std::size_t alertsAtLaunch = 0;
};

TEST_P(HidingObstacleTest, ShowEverythingDoesNothingAndSaysNothing) {
    controller().showEverything();
    EXPECT_FALSE(controller().showingAll());
    EXPECT_EQ(machine().alerts().size(), alertsAtLaunch);
    EXPECT_FALSE(machine().app()->isTerminated());
}

TEST_P(HidingObstacleTest, HidingIsRefusedWithTheRightExplanation) {
    if (outsideApplications())
        machine().answerAlert("Not Now");
    controller().hideItems();
    EXPECT_FALSE(controller().isHidden());
    EXPECT_FALSE(machine().restriction().active);
    EXPECT_TRUE(isOnBar(kTucklyID));
    ASSERT_EQ(machine().alerts().size(), alertsAtLaunch + 1);
    const auto& alert = machine().alerts().back().alert;
    if (outsideApplications()) {
        EXPECT_EQ(alert.messageText, "Move Tuckly to the Applications folder");
    } else {
        EXPECT_EQ(alert.messageText, "Hiding is unavailable");
        EXPECT_EQ(alert.informativeText,
                  "This macOS version doesn't provide the feature Tuckly needs.");
        EXPECT_EQ(alert.buttons, Keys{"OK"});
    }
}

INSTANTIATE_TEST_SUITE_P(Obstacles, HidingObstacleTest,
                         testing::Values(Obstacle::downloads, Obstacle::utilities,
                                         Obstacle::missingFramework));

TEST_F(HidingPolicyTest, NothingToHideExplainsAndOpensSettings) {
    boot({{kBeta, ItemMode::shown}, {kHelper, ItemMode::always}});
    auto& status = launch();
    int settingsShown = 0;
    status.onShowSettings = [&] { ++settingsShown; };
    // The Welcome window of the first launch has brought the app forward once already.
    const std::size_t activationsBefore = machine().desktop().activations().size();

    machine().answerAlert("OK");
    status.hideItems();
    EXPECT_FALSE(status.isHidden());
    EXPECT_EQ(settingsShown, 1);
    ASSERT_EQ(machine().alerts().size(), 1u);
    const auto& alert = machine().alerts()[0].alert;
    EXPECT_EQ(alert.messageText, "Nothing to hide yet");
    EXPECT_EQ(alert.informativeText, "Choose which icons to hide in Settings.");
    EXPECT_EQ(alert.buttons, Keys{"OK"});
    EXPECT_EQ(machine().desktop().activations().size(), activationsBefore + 1)
        << "the app comes forward first";
}

TEST_F(HidingPolicyTest, RefusedActivationShowsEverythingAndSaysSoOnce) {
    boot(kModes);
    auto& status = launch();
    settle();
    setFault([](sim::FaultConfig& f) { f.activationRefused = true; });

    status.hideItems();
    EXPECT_TRUE(status.isHidden());
    settle();
    EXPECT_FALSE(status.isHidden());
    EXPECT_EQ(machine().toggle()->button->image->name, "ellipsis.rectangle.fill");
    ASSERT_EQ(alertMessages(), Keys{"Couldn't hide items"});
    EXPECT_EQ(machine().alerts()[0].alert.informativeText,
              "macOS refused to hide the menu bar items. Your macOS version may not be "
              "supported.");
    // The state and the bar agree: the earlier assertion is dropped and everything is shown.
    EXPECT_TRUE(status.showingAll());
    EXPECT_FALSE(status.restriction().isActive());
    EXPECT_TRUE(isOnBar(kAlpha));
    EXPECT_TRUE(isOnBar(kBeta));
}

TEST_F(HidingPolicyTest, ConfigurationFailureIsReportedTheSameWay) {
    boot(kModes);
    auto& status = launch();
    setFault([](sim::FaultConfig& f) { f.configurationFails = true; });

    status.hideItems();
    EXPECT_FALSE(status.isHidden());
    EXPECT_EQ(alertMessages(), Keys{"Couldn't hide items"});
}

TEST_F(HidingPolicyTest, HiddenAppThatStartsLaterIsNotListed) {
    auto config = test::testDesktop();
    config.apps.pop_back();
    boot({{"com.example.late", ItemMode::always}}, false, config);
    auto& status = launch();
    status.hideItems();
    settle();
    EXPECT_TRUE(status.restriction().isActive());
    EXPECT_EQ(allowedBundleIDs(), (Keys{kAlpha, kBeta, kGamma, kTucklyID}));

    ASSERT_FALSE(machine().launchOtherApp(test::testApp(
        120, "com.example.late", "Late", "/Applications/Late.app/Contents/MacOS/Late", {22})));
    status.applyRestriction();
    settle();
    EXPECT_FALSE(isOnBar("com.example.late"));
}

// The settings notification reaches applyRestriction without canHide.
TEST_F(HidingPolicyTest, SettingsChangeReappliesTheNewModes) {
    boot(kModes);
    auto& status = launch();
    settle();

    status.settings().setModes({{kGamma, ItemMode::always}});
    settle();
    EXPECT_TRUE(isOnBar(kAlpha));
    EXPECT_FALSE(isOnBar(kGamma));
}

TEST_F(HidingPolicyTest, SettingsChangeOutsideApplicationsHidesNothingAndSaysNothing) {
    auto config = test::testDesktop();
    config.bundlePath = "/Users/ann/Downloads/Tuckly.app";
    boot({}, false, config);
    auto& status = launch();
    machine().answerAlert("Not Now");
    loop().advance(seconds(1));
    ASSERT_EQ(alertMessages(), Keys{"Move Tuckly to the Applications folder"});
    const auto alertsBefore = machine().alerts().size();

    status.settings().setModes({{kAlpha, ItemMode::always}});
    settle();
    EXPECT_FALSE(machine().restriction().active);
    EXPECT_TRUE(isOnBar(kTucklyID)) << "the toggle would vanish under a restriction";
    EXPECT_TRUE(isOnBar(kAlpha));
    EXPECT_EQ(machine().alerts().size(), alertsBefore);
    EXPECT_FALSE(machine().app()->isTerminated());
}

TEST_F(HidingPolicyTest, SettingsChangeWithTheRestrictionUnavailableReportsTheFailure) {
    auto config = test::testDesktop();
    config.faults.restriction = sim::RestrictionAvailability::missingSelector;
    boot({}, false, config);
    auto& status = launch();

    status.settings().setModes({{kBeta, ItemMode::toggled}});
    EXPECT_TRUE(machine().alerts().empty()) << "nothing to hide in the Shown state";
    status.settings().setModes({{kAlpha, ItemMode::always}});
    EXPECT_EQ(alertMessages(), Keys{"Couldn't hide items"});
}

TEST_F(HidingPolicyTest, SettingsChangeWhileShowingEverythingOnlyArmsAutoHide) {
    boot(kModes);
    auto& status = launch();
    status.showEverything();

    status.settings().setModes({{kGamma, ItemMode::always}});
    settle();
    EXPECT_FALSE(machine().restriction().active);
    EXPECT_TRUE(status.isAutoHideArmed());

    loop().advance(seconds(10));
    EXPECT_TRUE(status.isHidden()) << "auto-hide goes back to hiding";
    EXPECT_FALSE(status.showingAll());
    settle();
    EXPECT_FALSE(isOnBar(kGamma));
}

TEST_F(HidingPolicyTest, AutoHideFollowsTheConfiguredDelay) {
    boot(kModes);
    auto& status = launch();
    status.hideItems();
    status.showItems();
    ASSERT_TRUE(status.isAutoHideArmed());

    loop().advance(seconds(9.9));
    EXPECT_FALSE(status.isHidden());
    loop().advance(seconds(0.2));
    EXPECT_TRUE(status.isHidden());
    EXPECT_FALSE(status.isAutoHideArmed());
}

TEST_F(HidingPolicyTest, NoAutoHideWithAZeroDelayOrNothingToHide) {
    boot(kModes);
    auto& status = launch();
    status.settings().defaults().setInteger(0, settings_key::kAutoHideSeconds);
    status.showItems();
    EXPECT_FALSE(status.isAutoHideArmed());

    status.settings().defaults().setInteger(10, settings_key::kAutoHideSeconds);
    status.settings().setModes({});
    status.showItems();
    EXPECT_FALSE(status.isAutoHideArmed());
    loop().advance(seconds(20));
    EXPECT_TRUE(machine().alerts().empty());
}

TEST_F(HidingPolicyTest, HideAndShowEverythingStopThePendingAutoHide) {
    boot(kModes);
    auto& status = launch();
    status.showItems();
    status.showEverything();
    EXPECT_FALSE(status.isAutoHideArmed());
    loop().advance(seconds(20));
    EXPECT_TRUE(status.showingAll());
}

// A refusal while showing or after a settings change leaves everything shown; the auto-hide the
// show or the change would arm must stay off, or the refusal comes back by itself.
class RefusalTest : public HidingPolicyTest, public testing::WithParamInterface<bool> {};

TEST_P(RefusalTest, NothingHidesAgainUntilTheUserDoes) {
    const bool bySettings = GetParam();
    boot(kModes);
    auto& status = launch();
    status.hideItems();
    settle();
    setFault([](sim::FaultConfig& f) { f.configurationFails = true; });

    if (bySettings)
        status.settings().setModes({{kGamma, ItemMode::always}});
    else
        status.showItems();
    ASSERT_EQ(alertMessages(), Keys{"Couldn't hide items"});
    EXPECT_FALSE(status.isAutoHideArmed());
    loop().advance(seconds(25));
    EXPECT_EQ(alertMessages(), Keys{"Couldn't hide items"}) << "no second alert on its own";
    EXPECT_TRUE(status.showingAll());

    // The user's own hide is tried again, and says so again.
    status.hideItems();
    EXPECT_EQ(alertMessages(), (Keys{"Couldn't hide items", "Couldn't hide items"}));
}

INSTANTIATE_TEST_SUITE_P(AfterAShowOrASettingsChange, RefusalTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? "SettingsChange" : "Show";
                         });

// With no identifier of its own, no allow-list can keep the toggle on the bar: hiding is
// unavailable from the start, says why when asked, and never takes the toggle away.
TEST_F(HidingPolicyTest, ABundleWithoutAnIdentifierNeverHides) {
    auto config = test::testDesktop();
    config.bundleID = std::nullopt;
    boot(kModes, /*hideOnLaunch=*/true, config);
    auto& status = launch();
    loop().advance(seconds(5));
    EXPECT_FALSE(status.canEverHide());
    EXPECT_FALSE(machine().restriction().active) << "not even the always set at launch";
    EXPECT_TRUE(machine().alerts().empty()) << "nothing was asked at launch";

    status.settings().setModes({{kGamma, ItemMode::always}});
    status.applyRestriction();
    settle();
    EXPECT_FALSE(machine().restriction().active);

    EXPECT_FALSE(status.canHide());
    EXPECT_EQ(alertMessages(), Keys{"Hiding is unavailable"});
    click();
    settle();
    EXPECT_EQ(alertMessages(), (Keys{"Hiding is unavailable", "Hiding is unavailable"}));
    EXPECT_FALSE(status.isHidden());
    EXPECT_FALSE(machine().restriction().active) << "so the toggle stays on the bar";
    for (const char* stays : {kAlpha, kGamma})
        EXPECT_TRUE(isOnBar(stays)) << stays;
}

}  // namespace
}  // namespace tuckly
