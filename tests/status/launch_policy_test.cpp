// What is hidden by itself at launch.

#include <gtest/gtest.h>

#include "app/sim_app_fixture.h"

namespace tuckly {
namespace {

using test::kAlpha;
using test::kBeta;
using test::kHelper;

// Boots the simulated app with stored item modes and a hide-on-launch setting, launches it, and
// moves mock time on to see what has been hidden. boot() comes before launch(), which then acts on
// the stored settings. isHidden() reports the state at once, while isOnBar() shows the effect on
// the menu bar, so settle() comes between the two. The last test drives a second LaunchPolicy
// directly, with a counter in place of the real hide.
class LaunchPolicyTest : public test::SimAppTest {};

TEST_F(LaunchPolicyTest, HideOnLaunchEntersTheHiddenStateOnceThePicturesAreTaken) {
    boot({{kAlpha, ItemMode::toggled}}, /*hideOnLaunch=*/true);
    auto& status = launch();
    loop().advance(seconds(0.5));
    EXPECT_FALSE(status.isHidden()) << "the pictures are taken first";
    EXPECT_TRUE(isOnBar(kAlpha));

    // Total 0.7 s: the hide falls between 0.5 and 0.7 s, long before the 3 s fallback could
    // account for it.
    loop().advance(seconds(0.2));
    EXPECT_TRUE(status.isHidden());
    settle();
    EXPECT_FALSE(isOnBar(kAlpha));

    // The 3 s fallback finds the work done.
    status.showItems();
    // This passes the fallback's due time, so a second hide would undo showItems() and show up
    // here.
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
    // The helper is set to always, yet that alone does not count as something to hide. The 5 s
    // also cover the fallback.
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
    // Only the item modes are stored. Hide on launch is left unset, so the hidden state must come
    // from the registered default.
    auto config = test::testDesktop();
    config.defaults[settings_key::kItemModes] = PropertyDictionary{{kAlpha, "toggled"}};
    boot(config);
    auto& status = launch();
    loop().advance(seconds(1));
    EXPECT_TRUE(status.isHidden());
}

// The policy on its own, its hide counted: the picture cycle's end and the 3 s fallback both
// come, and only the first hides; a decision before either settles it.
TEST_F(LaunchPolicyTest, OnlyTheFirstOfItsTwoTasksHidesAndAPersonsDecisionStandsBeforeBoth) {
    boot({{kAlpha, ItemMode::toggled}}, /*hideOnLaunch=*/true);
    auto& status = launch();
    // Each round makes a fresh policy and counter.
    for (const bool decidedFirst : {false, true}) {
        int hides = 0;
        auto policy = LaunchPolicy::create(
            platform(),
            {.settings = status.settings(),
             .pictures = status.pictures(),
             .hide = [&hides] { ++hides; },
             .applyRestriction = [] { FAIL() << "hide on launch hides the toggled too"; }});
        policy->apply();
        if (decidedFirst)
            policy->cancel();
        // One second past the fallback, both tasks are due: a policy left alone must count 1, not
        // 2, and a cancelled one 0.
        loop().advance(seconds(LaunchPolicy::kHideFallbackSeconds + 1));
        EXPECT_EQ(hides, decidedFirst ? 0 : 1) << (decidedFirst ? "decided first" : "left alone");
    }
}

}  // namespace
}  // namespace tuckly
