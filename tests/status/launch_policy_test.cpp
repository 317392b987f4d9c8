// What is hidden by itself at launch.

#include <gtest/gtest.h>

#include "app/sim_app_fixture.h"

namespace tuckly {
namespace {

using test::kAlpha;
using test::kBeta;
using test::kHelper;

class LaunchPolicyTest : public test::SimAppTest {};

TEST_F(LaunchPolicyTest, HideOnLaunchEntersTheHiddenStateOnceThePicturesAreTaken) {
    boot({{kAlpha, ItemMode::toggled}}, /*hideOnLaunch=*/true);
    auto& status = launch();
    loop().advance(seconds(0.5));
    EXPECT_FALSE(status.isHidden()) << "the pictures are taken first";
    EXPECT_TRUE(isOnBar(kAlpha));

    loop().advance(seconds(0.2));
    EXPECT_TRUE(status.isHidden());
    settle();
    EXPECT_FALSE(isOnBar(kAlpha));

    // The 3 s fallback finds the work done.
    status.showItems();
    loop().advance(seconds(3));
    EXPECT_FALSE(status.isHidden());
    EXPECT_TRUE(machine().alerts().empty());
}

TEST_F(LaunchPolicyTest, HideOnLaunchCountsAnAlwaysAppAsHideable) {
    boot({{kAlpha, ItemMode::always}}, /*hideOnLaunch=*/true);
    auto& status = launch();
    loop().advance(seconds(1));
    EXPECT_TRUE(status.isHidden());
    EXPECT_EQ(machine().toggle()->button->image->name, "ellipsis.rectangle");
}

TEST_F(LaunchPolicyTest, HideOnLaunchWithNothingChosenHidesNothingAndSaysNothing) {
    boot({{kBeta, ItemMode::shown}, {kHelper, ItemMode::always}}, /*hideOnLaunch=*/true);
    auto& status = launch();
    loop().advance(seconds(5));
    EXPECT_FALSE(status.isHidden());
    EXPECT_FALSE(machine().restriction().active);
    EXPECT_TRUE(machine().alerts().empty());
}

TEST_F(LaunchPolicyTest, WithoutHideOnLaunchOnlyTheAlwaysAppsAreHidden) {
    boot({{kAlpha, ItemMode::always}, {kBeta, ItemMode::toggled}}, /*hideOnLaunch=*/false);
    auto& status = launch();
    loop().advance(seconds(5));
    EXPECT_FALSE(status.isHidden());
    EXPECT_EQ(machine().toggle()->button->image->name, "ellipsis.rectangle.fill");
    EXPECT_FALSE(isOnBar(kAlpha));
    EXPECT_TRUE(isOnBar(kBeta));
}

TEST_F(LaunchPolicyTest, WithoutHideOnLaunchAndNoAlwaysAppsNothingHappens) {
    boot({{kBeta, ItemMode::toggled}}, /*hideOnLaunch=*/false);
    launch();
    loop().advance(seconds(5));
    EXPECT_FALSE(machine().restriction().active);
    EXPECT_TRUE(machine().desktop().assessmentMode().assertions().empty());
}

TEST_F(LaunchPolicyTest, HideOnLaunchIsTheRegisteredDefault) {
    auto config = test::testDesktop();
    config.defaults[settings_key::kItemModes] = PropertyDictionary{{kAlpha, "toggled"}};
    boot(config);
    auto& status = launch();
    loop().advance(seconds(1));
    EXPECT_TRUE(status.isHidden());
}

TEST_F(LaunchPolicyTest, OnlyTheFirstLaunchHideCallbackActs) {
    boot({}, /*hideOnLaunch=*/false);
    auto& status = launch();
    auto done = std::make_shared<bool>(false);

    machine().answerAlert("OK");
    status.finishLaunchHide(done);
    status.finishLaunchHide(done);
    EXPECT_TRUE(*done);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"Nothing to hide yet"})
        << "a refused launch hide explains itself once";
}

}  // namespace
}  // namespace tuckly
