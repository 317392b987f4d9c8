// Apps seen for the first time: the mode chosen for them, the record of when each was first
// seen, and the "new" mark in Settings.

#include <gtest/gtest.h>

#include "app/sim_app_fixture.h"
#include "app/window_presenter.h"

namespace tuckly {
namespace {

using test::kAlpha;
using test::kBeta;
using test::kGamma;

class NewAppsTest : public test::SimAppTest {
  protected:
    void launchWith(const ModeTable& modes, PropertyDictionary extra = {}) {
        auto config = test::testDesktop();
        config.controlCenter = {{"WiFi", PropertyValue(18)}};  // Wi-Fi shown in the menu bar
        for (auto& [key, value] : extra)
            config.defaults[key] = value;
        boot(modes, false, std::move(config));
        launch();
        settle(4);  // the first inventory refresh
    }

    ModeTable modes() { return Settings::shared(platform())->modes(); }
    FirstSeenTable firstSeen() { return Settings::shared(platform())->appsFirstSeen(); }

    void launchDelta() {
        ASSERT_FALSE(machine().launchOtherApp(
            test::testApp(120, "com.example.delta", "Delta",
                          "/Applications/Delta.app/Contents/MacOS/Delta", {24})));
        settle(4);  // the re-apply and a periodic refresh
    }
};

TEST_F(NewAppsTest, ByDefaultNewAppsAreShownAndOnlyRecorded) {
    launchWith({{kAlpha, ItemMode::always}});
    EXPECT_EQ(modes(), (ModeTable{{kAlpha, ItemMode::always}}));
    const FirstSeenTable seen = firstSeen();
    for (const char* key : {kAlpha, kBeta, kGamma, test::kWifi})
        EXPECT_TRUE(seen.contains(key)) << key;
    EXPECT_FALSE(seen.contains(test::kHelper));  // a "process:" app has no mode to give
}

TEST_F(NewAppsTest, HideWithTheButtonGoesOnlyToAppsNeverSeenBefore) {
    // Beta was seen before and the user left it shown (no stored mode); Gamma's mode is theirs.
    launchWith(
        {{kGamma, ItemMode::always}},
        {{settings_key::kNewAppMode, "toggled"},
         {settings_key::kAppsFirstSeen, PropertyDictionary{{kBeta, PropertyDate{817000000}}}}});
    ModeTable stored = modes();
    EXPECT_EQ(stored[kAlpha], ItemMode::toggled);
    EXPECT_FALSE(stored.contains(kBeta));
    EXPECT_EQ(stored[kGamma], ItemMode::always);

    // An app that appears later is hidden with the button at once, once hidden.
    click();
    settle(0.5);
    launchDelta();
    EXPECT_EQ(modes()["com.example.delta"], ItemMode::toggled);
    EXPECT_FALSE(isOnBar("com.example.delta"));

    // The user shows it: it stays shown, also after a relaunch.
    ModeTable chosen = modes();
    chosen.erase("com.example.delta");
    Settings::shared(platform())->setModes(chosen);
    quit();
    endApp();
    machine().launchApp();
    launch();
    settle(4);
    EXPECT_FALSE(modes().contains("com.example.delta"));
}

TEST_F(NewAppsTest, StoredNewAppModeThatIsNoChoiceReadsAsShow) {
    launchWith({}, {{settings_key::kNewAppMode, "always"}});
    EXPECT_TRUE(modes().empty());  // "Always hidden" is no choice for an app nobody has seen
    Settings& settings = *Settings::shared(platform());
    for (const PropertyValue& stored :
         {PropertyValue("always"), PropertyValue("sometimes"), PropertyValue(3)}) {
        settings.defaults().setObject(stored, settings_key::kNewAppMode);
        EXPECT_EQ(settings.newAppMode(), ItemMode::shown);
    }
}

TEST_F(NewAppsTest, SettingsMarksAppsFirstSeenWithinTheDayAndOffersTheChoice) {
    const double longAgo = 817776000 - 3 * kNewAppSeconds;
    launchWith(
        {}, {{settings_key::kAppsFirstSeen, PropertyDictionary{{kBeta, PropertyDate{longAgo}}}}});
    appDelegate()->windows()->showSettings();
    settle(1);
    auto& view = *appDelegate()->windows()->settingsView();
    auto isNew = [&](const std::string& key) {
        for (const auto& row : view.page().apps) {
            if (row.key == key)
                return row.isNew;
        }
        ADD_FAILURE() << key << " has no row";
        return false;
    };
    EXPECT_TRUE(isNew(kAlpha));
    EXPECT_FALSE(isNew(kBeta));

    const SettingsPage page = view.page();
    ASSERT_EQ(page.newAppOptions.size(), 2u);
    EXPECT_EQ(page.newAppOptions[0].mode, ItemMode::shown);
    EXPECT_EQ(page.newAppOptions[1].mode, ItemMode::toggled);
    EXPECT_EQ(page.newAppMode, ItemMode::shown);
    view.chooseNewAppMode(ItemMode::toggled);
    EXPECT_EQ(Settings::shared(platform())->newAppMode(), ItemMode::toggled);
    view.chooseNewAppMode(ItemMode::always);  // not offered: ignored
    EXPECT_EQ(Settings::shared(platform())->newAppMode(), ItemMode::toggled);
}

}  // namespace
}  // namespace tuckly
