// The periodic refresh scans only when the bar changed, yet sees every change as soon as the
// clock-driven scan did: each change, made while the items are shown and while they are hidden,
// reaches the inventory (shown: within one refresh interval) and an open Settings window's
// list (both: within 5 s, without "Refresh list").

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/sim_app_fixture.h"
#include "app/window_presenter.h"
#include "menubar/menu_bar_scanner.h"
#include "sim/model/activity_counters.h"

namespace tuckly {
namespace {

using test::kAlpha;
using test::kBeta;
using test::kGamma;

constexpr pid_t kAgentPid = 300;
constexpr pid_t kAlphaPid = 101;
constexpr pid_t kGammaPid = 103;
constexpr pid_t kDeltaPid = 601;
constexpr pid_t kQuietPid = 105;  // runs without items until it adds one
constexpr const char* kDelta = "com.example.delta";
constexpr const char* kQuiet = "com.example.quiet";
constexpr const char* kBluetooth = "system-item:bluetooth";
constexpr const char* kTogglePosition = "NSStatusItem Preferred Position Tuckly.toggle";

sim::AppConfig appIn(pid_t pid, const std::string& bundleID, std::vector<double> widths) {
    return test::testApp(pid, bundleID, bundleID,
                         "/Applications/" + bundleID + ".app/Contents/MacOS/" + bundleID,
                         std::move(widths));
}

sim::DesktopConfig watchedDesktop() {
    sim::DesktopConfig config = test::testDesktop();
    config.apps.insert(config.apps.begin(),
                       test::testApp(kAgentPid, "com.apple.MenuBarAgent", "MenuBarAgent",
                                     "/System/Library/CoreServices/MenuBarAgent.app/Contents/"
                                     "MacOS/MenuBarAgent",
                                     {}));
    config.apps.push_back(appIn(kQuietPid, kQuiet, {}));
    config.controlCenter = {{"WiFi", PropertyValue(18)}, {"Battery", PropertyValue(18)}};
    return config;
}

class ScanOnChangeTest : public test::SimAppTest {
  public:
    // Beta hides with the toggle; Settings is open; the launch's scans and pictures are done.
    StatusController& launchWatching() {
        boot({{kBeta, ItemMode::toggled}}, false, watchedDesktop());
        auto& status = launch();
        appDelegate()->windows()->showSettings();
        advance(10);
        return status;
    }
    void advance(double secondsToAdvance) { loop().advance(seconds(secondsToAdvance)); }

    std::vector<std::string> settingsKeys() {
        std::vector<std::string> keys;
        for (const auto& row : appDelegate()->windows()->settingsView()->page().apps)
            keys.push_back(row.key);
        return keys;
    }
    bool inSettings(const std::string& key) {
        const auto keys = settingsKeys();
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }
    bool inInventory(const std::string& key) {
        const auto& inventory = controller().inventory();
        return std::any_of(inventory.begin(), inventory.end(),
                           [&](const BarApp& app) { return app.bundleID == key; });
    }
    // Every app on the bar now (Tuckly aside) is in the inventory with the frames it has there.
    bool inventoryMatchesTheBar() {
        const auto& inventory = controller().inventory();
        for (const auto& item : machine().menuBarItems()) {
            if (item.key == test::kTucklyID || item.key == "clock")
                continue;
            const auto app =
                std::find_if(inventory.begin(), inventory.end(),
                             [&](const BarApp& entry) { return entry.bundleID == item.key; });
            if (app == inventory.end() ||
                std::find(app->frames.begin(), app->frames.end(), item.frame) == app->frames.end())
                return false;
        }
        return true;
    }
    // Mock seconds until the condition holds, looked at every 0.1 s; none within the limit.
    std::optional<double> secondsUntil(const std::function<bool()>& holds, double limit) {
        for (int step = 0; step * 0.1 <= limit + 1e-9; ++step) {
            if (holds())
                return step * 0.1;
            advance(0.1);
        }
        return std::nullopt;
    }
    // Advances until the refresh has just looked at the windows.
    void advanceToALook() {
        const auto looks = [&] {
            return machine().desktop().activity().totals().tuckly[sim::Activity::windowListRequest];
        };
        const std::uint64_t before = looks();
        ASSERT_TRUE(secondsUntil([&] { return looks() != before; }, 3.1));
    }
    void switchBluetooth(bool on) {
        machine().desktop().setControlCenterValue("Bluetooth", PropertyValue(on ? 18 : 8));
    }
    std::uint64_t accessibilityRequestsToOthers() {
        return machine()
            .desktop()
            .activity()
            .totals()
            .otherApps[sim::Activity::accessibilityRequest];
    }
};

struct Change {
    const char* what;
    std::function<void(sim::Machine&)> make;
    // What Settings' list shows once it has the change; none when the list shows no difference.
    std::function<bool(ScanOnChangeTest&)> inSettings;
};

const Change kChanges[] = {
    {"AppLaunches",
     [](sim::Machine& m) { ASSERT_FALSE(m.launchOtherApp(appIn(kDeltaPid, kDelta, {20}))); },
     [](ScanOnChangeTest& t) { return t.inSettings(kDelta); }},
    {"AppQuits", [](sim::Machine& m) { ASSERT_FALSE(m.quitOtherApp(kGammaPid)); },
     [](ScanOnChangeTest& t) { return !t.inSettings(kGamma); }},
    {"AppAddsAnItem",
     [](sim::Machine& m) {
         ASSERT_TRUE(
             m.desktop().apps().setItems(kQuietPid, {{.width = 18, .picture = std::nullopt}}));
     },
     [](ScanOnChangeTest& t) { return t.inSettings(kQuiet); }},
    {"AppRemovesItsItem",
     [](sim::Machine& m) { ASSERT_TRUE(m.desktop().apps().setItems(kAlphaPid, {})); },
     [](ScanOnChangeTest& t) { return !t.inSettings(kAlpha); }},
    {"ItemChangesWidth",
     [](sim::Machine& m) {
         ASSERT_TRUE(
             m.desktop().apps().setItems(kAlphaPid, {{.width = 40, .picture = std::nullopt}}));
     },
     nullptr},
    {"ControlCenterItemSwitchedOn",
     [](sim::Machine& m) { m.desktop().setControlCenterValue("Bluetooth", PropertyValue(18)); },
     [](ScanOnChangeTest& t) { return t.inSettings(kBluetooth); }},
    {"ControlCenterItemSwitchedOff",
     [](sim::Machine& m) { m.desktop().setControlCenterValue("WiFi", PropertyValue(8)); },
     [](ScanOnChangeTest& t) { return !t.inSettings(test::kWifi); }},
    {"ToggleMoved",
     [](sim::Machine& m) {
         m.desktop().tucklyDefaults().set(kTogglePosition, PropertyValue(std::int64_t{300}));
     },
     nullptr},
};

class ChangeTable : public ScanOnChangeTest,
                    public ::testing::WithParamInterface<std::tuple<std::size_t, bool>> {};

TEST_P(ChangeTable, ReachesTheInventoryAndSettingsInTime) {
    const Change& change = kChanges[std::get<0>(GetParam())];
    const bool hidden = std::get<1>(GetParam());
    auto& status = launchWatching();
    if (hidden) {
        status.hideItems();
        advance(10);
        ASSERT_TRUE(status.isHidden());
    }
    if (change.inSettings) {
        ASSERT_FALSE(change.inSettings(*this)) << "the list has it before the change";
    }
    const TimePoint inventoryBefore = status.inventoryAt();
    ASSERT_NO_FATAL_FAILURE(change.make(machine()));

    if (hidden) {
        // What a scan sees while hidden is not what the user keeps visible.
        advance(5);
        EXPECT_EQ(status.inventoryAt(), inventoryBefore);
    } else {
        EXPECT_TRUE(secondsUntil([&] { return inventoryMatchesTheBar(); }, 3.0))
            << "the inventory does not have it 3 s later";
    }
    if (change.inSettings) {
        EXPECT_TRUE(secondsUntil([&] { return change.inSettings(*this); }, 5.0))
            << "Settings' list does not have it 5 s later";
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangeTable,
                         ::testing::Combine(::testing::Range(std::size_t{0}, std::size(kChanges)),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<ChangeTable::ParamType>& param) {
                             return std::string(kChanges[std::get<0>(param.param)].what) +
                                    (std::get<1>(param.param) ? "WhileHidden" : "WhileShown");
                         });

// The scan runs after the look that found it due, behind whatever else the scan queue has to
// do. An item that comes between the two is in the scan though the look never saw it; when it
// goes again before the next look, the windows look as they did, and only a look after the
// scan shows that the inventory holds something the bar no longer has.
TEST_F(ScanOnChangeTest, AnItemThatCameAndWentAroundAScanDoesNotStayInTheInventory) {
    auto& status = launchWatching();
    appDelegate()->windows()->settingsWindow()->close();
    ASSERT_NO_FATAL_FAILURE(advanceToALook());
    advance(2.9);  // just before the next look, which a launch makes due
    ASSERT_FALSE(machine().launchOtherApp(appIn(kDeltaPid, kDelta, {20})));
    // The queue is busy until 0.5 s after that look; the item comes meanwhile.
    scanQueue(platform())->post([&loop = loop()] { loop.sleepFor(seconds(0.6)); });
    advance(0.3);
    switchBluetooth(true);
    advance(0.8);
    ASSERT_TRUE(inInventory(kBluetooth)) << "the scan came after the item";
    switchBluetooth(false);
    advance(7);
    EXPECT_FALSE(inInventory(kBluetooth));
    EXPECT_TRUE(inventoryMatchesTheBar());
    EXPECT_FALSE(status.isHidden());
}

// The pictures taken after a show come with a scan that becomes the inventory: a hide and a
// show between two looks, an item that comes before that scan and goes before the next look,
// and the windows look as they did at the last look.
TEST_F(ScanOnChangeTest, AnItemSeenOnlyByThePictureCyclesScanDoesNotStayInTheInventory) {
    auto& status = launchWatching();
    appDelegate()->windows()->settingsWindow()->close();
    ASSERT_NO_FATAL_FAILURE(advanceToALook());
    status.hideItems();
    advance(0.3);
    status.showItems();
    switchBluetooth(true);
    advance(1.5);
    ASSERT_TRUE(inInventory(kBluetooth)) << "the picture cycle's scan has it";
    switchBluetooth(false);
    advance(7);
    EXPECT_FALSE(inInventory(kBluetooth));
    EXPECT_TRUE(inventoryMatchesTheBar());
}

TEST_F(ScanOnChangeTest, NoAccessibilityRequestWhileTheBarStandsStillButASafetyScanInTenMinutes) {
    auto& status = launchWatching();
    appDelegate()->windows()->settingsWindow()->close();
    advance(5);

    std::vector<int> scans;  // the seconds at which a scan reached the apps
    std::uint64_t seen = accessibilityRequestsToOthers();
    for (int second = 1; second <= 1300; ++second) {
        advance(1);
        const std::uint64_t now = accessibilityRequestsToOthers();
        if (now != seen)
            scans.push_back(second);
        seen = now;
    }
    ASSERT_GE(scans.size(), 2u) << "a safety scan every ten minutes";
    for (std::size_t i = 1; i < scans.size(); ++i) {
        EXPECT_GE(scans[i] - scans[i - 1], 599) << "a scan at " << scans[i] << " s";
        EXPECT_LE(scans[i] - scans[i - 1], 603) << "a scan at " << scans[i] << " s";
    }

    status.hideItems();
    advance(10);
    const std::uint64_t hiddenBefore = accessibilityRequestsToOthers();
    advance(600);
    EXPECT_EQ(accessibilityRequestsToOthers(), hiddenBefore) << "hidden: no scan at all";
}

}  // namespace
}  // namespace tuckly
