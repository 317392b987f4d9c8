#include "settings/settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/sim_app_fixture.h"

namespace tuckly {
namespace {

using test::kAlpha;
using test::kBeta;

// Counts the writes that reach the store, to tell a start-up that writes nothing.
class CountingDefaults final : public UserDefaults {
  public:
    explicit CountingDefaults(UserDefaults& real) : real_(real) {}
    int writes = 0;

    std::optional<PropertyValue> objectForKey(const std::string& key) override {
        return real_.objectForKey(key);
    }
    std::optional<PropertyDictionary> dictionaryForKey(const std::string& key) override {
        return real_.dictionaryForKey(key);
    }
    std::optional<std::vector<std::string>> stringArrayForKey(const std::string& key) override {
        return real_.stringArrayForKey(key);
    }
    std::int64_t integerForKey(const std::string& key) override { return real_.integerForKey(key); }
    bool boolForKey(const std::string& key) override { return real_.boolForKey(key); }
    void setObject(const PropertyValue& value, const std::string& key) override {
        ++writes;
        real_.setObject(value, key);
    }
    void setInteger(std::int64_t value, const std::string& key) override {
        ++writes;
        real_.setInteger(value, key);
    }
    void setBool(bool value, const std::string& key) override {
        ++writes;
        real_.setBool(value, key);
    }
    void removeObject(const std::string& key) override {
        ++writes;
        real_.removeObject(key);
    }
    void registerDefaults(const PropertyDictionary& defaults) override {
        real_.registerDefaults(defaults);
    }

  private:
    UserDefaults& real_;
};

class SettingsTest : public test::SimAppTest {
  protected:
    // Boots with this stored domain and counts the change notifications from then on.
    void bootWith(PropertyDictionary stored) {
        auto config = test::testDesktop();
        config.defaults = std::move(stored);
        boot(config);
        observation_ = platform().notificationCenter.addObserver(
            kSettingsDidChange, [this](const void* object) { notifications.push_back(object); });
    }

    Settings& settings() {
        if (!settings_)
            settings_ = Settings::shared(platform());
        return *settings_;
    }

    PropertyValue stored(const std::string& key) {
        const auto domain = machine().storedDefaults();
        const auto it = domain.find(key);
        return it == domain.end() ? PropertyValue() : it->second;
    }
    bool isStored(const std::string& key) { return machine().storedDefaults().contains(key); }

    std::vector<std::string> tucklyLog() {
        return machine().desktop().log().messagesFrom(sim::kTucklyProcessName);
    }

    std::vector<const void*> notifications;

  private:
    std::shared_ptr<Settings> settings_;
    std::unique_ptr<ObservationToken> observation_;
};

TEST_F(SettingsTest, EmptyDomainReadsTheRegisteredDefaultsWithoutStoringThem) {
    bootWith({});
    auto& defaults = settings().defaults();
    EXPECT_EQ(defaults.integerForKey(settings_key::kAutoHideSeconds), 10);
    EXPECT_TRUE(defaults.boolForKey(settings_key::kHideOnLaunch));
    EXPECT_FALSE(defaults.boolForKey(settings_key::kDidShowWelcome));
    EXPECT_TRUE(settings().modes().empty());

    EXPECT_FALSE(isStored(settings_key::kAutoHideSeconds));
    EXPECT_FALSE(isStored(settings_key::kHideOnLaunch));
    EXPECT_TRUE(notifications.empty());
}

TEST_F(SettingsTest, StoredScalarsWinOverTheRegisteredDefaults) {
    bootWith({{settings_key::kAutoHideSeconds, 0}, {settings_key::kHideOnLaunch, false}});
    EXPECT_EQ(settings().defaults().integerForKey(settings_key::kAutoHideSeconds), 0);
    EXPECT_FALSE(settings().defaults().boolForKey(settings_key::kHideOnLaunch));
}

TEST_F(SettingsTest, OneSharedInstancePerProcess) {
    bootWith({});
    auto first = Settings::shared(platform());
    EXPECT_EQ(Settings::shared(platform()), first);
}

struct ModesReadCase {
    const char* name;
    PropertyValue stored;
    ModeTable expected;
};

class ModesReadTest : public SettingsTest, public testing::WithParamInterface<ModesReadCase> {};

TEST_P(ModesReadTest, DecodesTheStoredTable) {
    bootWith({{settings_key::kItemModes, GetParam().stored}});
    EXPECT_EQ(settings().modes(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModesReadTest,
    testing::Values(
        ModesReadCase{"KnownModes",
                      PropertyDictionary{{"a", "always"}, {"t", "toggled"}, {"s", "shown"}},
                      {{"a", ItemMode::always}, {"t", ItemMode::toggled}, {"s", ItemMode::shown}}},
        ModesReadCase{
            "UnknownRawValuesAreDroppedOneByOne",
            PropertyDictionary{
                {"a", "always"}, {"t", "toggled"}, {"x", "hidden"}, {"y", "Shown"}, {"z", ""}},
            {{"a", ItemMode::always}, {"t", ItemMode::toggled}}},
        ModesReadCase{"OneNonStringValueIsDroppedAlone",
                      PropertyDictionary{{"a", "always"}, {"n", 1}},
                      {{"a", ItemMode::always}}},
        ModesReadCase{"NestedValueIsDroppedAlone",
                      PropertyDictionary{{"a", "always"}, {"n", PropertyArray{"always"}}},
                      {{"a", ItemMode::always}}},
        ModesReadCase{"NotADictionary", PropertyValue(PropertyArray{"always"}), {}},
        ModesReadCase{"AString", PropertyValue("always"), {}}),
    [](const testing::TestParamInfo<ModesReadCase>& param) { return param.param.name; });

TEST_F(SettingsTest, DroppedEntriesAreLoggedOnceAndTheOthersSurviveTheNextWrite) {
    bootWith({{settings_key::kItemModes,
               PropertyDictionary{{kAlpha, "always"}, {"n", 1}, {"x", "hidden"}}}});
    settings().modes();
    settings().modes();
    const std::vector<std::string> expected{Settings::kIgnoredModesPrefix +
                                            "n (not a string), x (\"hidden\")"};
    EXPECT_EQ(tucklyLog(), expected) << "once, however often the table is read";

    ModeTable table = settings().modes();
    table[kBeta] = ItemMode::toggled;
    settings().setModes(table);
    EXPECT_EQ(stored(settings_key::kItemModes),
              PropertyValue(PropertyDictionary{{kAlpha, "always"}, {kBeta, "toggled"}}));
}

TEST_F(SettingsTest, SetModesStoresOnlyHiddenModesAndPostsOnce) {
    bootWith({});
    settings().setModes({{kAlpha, ItemMode::shown}, {kBeta, ItemMode::always}});

    EXPECT_EQ(stored(settings_key::kItemModes),
              PropertyValue(PropertyDictionary{{kBeta, "always"}}));
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0], &settings());
}

TEST_F(SettingsTest, SetModesReplacesTheWholeTableAndKeepsTheKeyWhenEmpty) {
    bootWith({{settings_key::kItemModes,
               PropertyDictionary{{kAlpha, "toggled"}, {"x", "weird"}, {kBeta, "always"}}}});
    settings().setModes({{kBeta, ItemMode::shown}});

    EXPECT_TRUE(isStored(settings_key::kItemModes));
    EXPECT_EQ(stored(settings_key::kItemModes), PropertyValue(PropertyDictionary{}));
    EXPECT_TRUE(settings().modes().empty());
}

TEST_F(SettingsTest, MigrationAddsOlderListAsAlwaysWithoutTouchingExistingEntries) {
    bootWith({
        {settings_key::kItemModes, PropertyDictionary{{kAlpha, "toggled"}, {"s", "shown"}}},
        {settings_key::kHiddenBundleIDs, PropertyArray{kAlpha, kBeta, kBeta}},
    });
    settings();

    EXPECT_EQ(
        stored(settings_key::kItemModes),
        PropertyValue(PropertyDictionary{{kAlpha, "toggled"}, {kBeta, "always"}, {"s", "shown"}}))
        << "every entry is written, shown ones included";
    EXPECT_FALSE(isStored(settings_key::kHiddenBundleIDs));
    EXPECT_TRUE(notifications.empty());
}

TEST_F(SettingsTest, MigrationOfAnEmptyListRewritesTheTableThroughTheReadRules) {
    bootWith({
        {settings_key::kItemModes, PropertyDictionary{{kAlpha, "always"}, {"x", "weird"}}},
        {settings_key::kHiddenBundleIDs, PropertyArray{}},
    });
    settings();

    EXPECT_EQ(stored(settings_key::kItemModes),
              PropertyValue(PropertyDictionary{{kAlpha, "always"}}));
    EXPECT_FALSE(isStored(settings_key::kHiddenBundleIDs));
}

TEST_F(SettingsTest, MalformedOlderListIsIgnoredAndLeftInPlace) {
    const PropertyValue malformed = PropertyArray{kAlpha, 7};
    bootWith({{settings_key::kHiddenBundleIDs, malformed}});
    settings();

    EXPECT_EQ(stored(settings_key::kHiddenBundleIDs), malformed);
    EXPECT_FALSE(isStored(settings_key::kItemModes));
}

TEST_F(SettingsTest, StartUpWritesNothingOnceMigrated) {
    bootWith({{settings_key::kHiddenBundleIDs, PropertyArray{kAlpha}}});
    CountingDefaults first(platform().userDefaults);
    Settings::create(first, platform().notificationCenter, platform().loginItems, platform().log);
    EXPECT_EQ(first.writes, 2) << "the merged table and the removal of the older key";

    CountingDefaults next(platform().userDefaults);
    Settings::create(next, platform().notificationCenter, platform().loginItems, platform().log);
    EXPECT_EQ(next.writes, 0);
    EXPECT_EQ(stored(settings_key::kItemModes),
              PropertyValue(PropertyDictionary{{kAlpha, "always"}}));
}

TEST_F(SettingsTest, LaunchAtLoginFollowsTheServiceAndPosts) {
    bootWith({});
    settings().setLaunchAtLogin(true);
    EXPECT_TRUE(settings().isLaunchAtLoginEnabled());
    settings().setLaunchAtLogin(false);
    EXPECT_FALSE(settings().isLaunchAtLoginEnabled());
    EXPECT_EQ(notifications.size(), 2u);
    EXPECT_TRUE(tucklyLog().empty());
}

TEST_F(SettingsTest, FailedLaunchAtLoginChangeIsLoggedAndStillPosts) {
    bootWith({});
    auto faults = machine().faults();
    faults.loginItemFails = true;
    machine().setFaults(faults);

    settings().setLaunchAtLogin(true);
    EXPECT_FALSE(settings().isLaunchAtLoginEnabled());
    ASSERT_EQ(tucklyLog().size(), 1u);
    EXPECT_TRUE(tucklyLog()[0].starts_with("Launch at login change failed: ")) << tucklyLog()[0];
    EXPECT_GT(tucklyLog()[0].size(), std::string("Launch at login change failed: ").size())
        << "followed by the error's description";
    EXPECT_EQ(notifications.size(), 1u);
}

}  // namespace
}  // namespace tuckly
