#include "settings/settings_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sim_app_fixture.h"

namespace tuckly {
namespace {

using test::kAlpha;
using test::kBeta;
using test::kHelper;
using test::kWifi;

BarApp barApp(std::string key, std::string name) {
    BarApp app;
    app.bundleID = std::move(key);
    app.name = std::move(name);
    return app;
}

// A login item that accepts registration but waits for the user's approval.
class ApprovalPendingLoginItems final : public LoginItems {
  public:
    int unregisterCalls = 0;
    std::optional<PlatformError> registerApp() override {
        status_ = LoginItemStatus::requiresApproval;
        return std::nullopt;
    }
    std::optional<PlatformError> unregisterApp() override {
        ++unregisterCalls;
        status_ = LoginItemStatus::notRegistered;
        return std::nullopt;
    }
    LoginItemStatus status() override { return status_; }

  private:
    LoginItemStatus status_ = LoginItemStatus::notRegistered;
};

// The view over the simulated Mac's ports and store, with the menu-bar discovery replaced by a
// fixture: what the scan finds and whether the app is trusted are the test's to set.
class SettingsViewTest : public test::SimAppTest {
  protected:
    void SetUp() override { bootWith({}); }

    void bootWith(PropertyDictionary stored) {
        auto config = test::testDesktop();
        config.defaults = std::move(stored);
        boot(config);
        scanQueue_ = platform().dispatch.makeSerialQueue("test.scan");
        observation_ = platform().notificationCenter.addObserver(
            kSettingsDidChange, [this](const void*) { ++notifications; });
    }

    MenuBarAccess access() {
        return {
            .onScanQueue = [queue = scanQueue_](Task task) { queue->post(std::move(task)); },
            .scanMenuBar =
                [this] {
                    ++scans;
                    return found;
                },
            .isProcessTrusted = [this] { return trusted; },
            .promptForTrust = [this] { ++trustPrompts; },
        };
    }

    // A view as the presenter installs it, shown (unless told otherwise) and settled.
    std::shared_ptr<SettingsView> makeView(bool appear = true,
                                           std::shared_ptr<Settings> settings = nullptr) {
        if (!settings)
            settings = Settings::shared(platform());
        auto view =
            SettingsView::create(platform(), settings, access(), [this] { ++uninstallTaps; });
        if (appear) {
            view->viewDidAppear();
            loop().runUntilIdle();
        }
        return view;
    }

    std::vector<std::string> rowKeys(const SettingsView& view) {
        std::vector<std::string> keys;
        for (const auto& row : view.page().apps)
            keys.push_back(row.key);
        return keys;
    }

    PropertyDictionary storedModes() {
        const auto domain = machine().storedDefaults();
        const auto entry = domain.find(settings_key::kItemModes);
        if (entry == domain.end() || !entry->second.get<PropertyDictionary>())
            return {};
        return *entry->second.get<PropertyDictionary>();
    }
    std::optional<PropertyValue> stored(const std::string& key) {
        const auto domain = machine().storedDefaults();
        const auto entry = domain.find(key);
        return entry == domain.end() ? std::nullopt : std::optional(entry->second);
    }

    std::vector<BarApp> found{barApp(kAlpha, "Alpha"), barApp(kHelper, "helper"),
                              barApp(kWifi, "Wi-Fi"), barApp(kBeta, "Beta")};
    bool trusted = true;
    int scans = 0;
    int trustPrompts = 0;
    int uninstallTaps = 0;
    int notifications = 0;

  private:
    std::shared_ptr<SerialQueue> scanQueue_;
    std::unique_ptr<ObservationToken> observation_;
};

TEST_F(SettingsViewTest, ListsScannedAppsAndSystemItemsInScanOrderButNeverProcessKeys) {
    auto view = makeView();
    EXPECT_EQ(rowKeys(*view), (std::vector<std::string>{kAlpha, kWifi, kBeta}));
    EXPECT_EQ(view->page().apps[0].name, "Alpha");
}

// A mode belongs to a key: two instances of one app are one row, the first the scan found.
TEST_F(SettingsViewTest, TwoInstancesOfOneAppAreOneRow) {
    found = {barApp(kAlpha, "Alpha"), barApp(kBeta, "Beta"), barApp(kAlpha, "Alpha (2)")};
    auto view = makeView();
    EXPECT_EQ(rowKeys(*view), (std::vector<std::string>{kAlpha, kBeta}));
    EXPECT_EQ(view->page().apps[0].name, "Alpha");
}

TEST_F(SettingsViewTest, RowsShowTheStoredModeAndShownWithoutAnEntry) {
    bootWith({{settings_key::kItemModes, PropertyDictionary{{kAlpha, "always"}}}});
    auto view = makeView();
    const auto rows = view->page().apps;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].mode, ItemMode::always);
    EXPECT_EQ(rows[1].mode, ItemMode::shown);
}

TEST_F(SettingsViewTest, AlwaysShowRemovesTheStoredEntryAndKeepsChangesMadeElsewhere) {
    bootWith({{settings_key::kItemModes, PropertyDictionary{{kAlpha, "always"}}}});
    auto view = makeView();
    // Written after the view read its copy: the chooser must not lose it.
    Settings::shared(platform())
        ->setModes({{kAlpha, ItemMode::always}, {kBeta, ItemMode::toggled}});
    notifications = 0;

    view->chooseMode(kAlpha, ItemMode::shown);

    EXPECT_EQ(storedModes(), (PropertyDictionary{{kBeta, "toggled"}}));
    EXPECT_EQ(view->page().apps[0].mode, ItemMode::shown);
    EXPECT_EQ(notifications, 1);
}

// Permissions switched off while the window stays open: a refresh finds out, shows their rows
// and says why the list is empty instead of claiming there are no apps.
TEST_F(SettingsViewTest, RefreshWithoutThePermissionsEmptiesTheListAndShowsTheirRows) {
    auto view = makeView();
    ASSERT_EQ(rowKeys(*view).size(), 3u);
    ASSERT_TRUE(view->page().permissionRows.empty());

    trusted = false;
    auto permissions = machine().permissions();
    permissions.screenRecording = false;
    machine().setPermissions(permissions);
    const int scansBefore = scans;
    view->refreshList();

    // At once, without a scan.
    const SettingsPage page = view->page();
    EXPECT_TRUE(page.apps.empty());
    EXPECT_EQ(scans, scansBefore);
    ASSERT_EQ(page.permissionRows.size(), 2u);
    EXPECT_EQ(page.permissionRows[0].permission, Permission::accessibility);
    EXPECT_EQ(page.permissionRows[1].permission, Permission::screenRecording);
    EXPECT_EQ(page.noAppsText,
              "Menu bar apps can't be listed without the Accessibility permission. Choose "
              "\u201cAllow\u2026\u201d above.");
}

TEST_F(SettingsViewTest, WithThePermissionAnEmptyScanSaysNoAppsWereFound) {
    found.clear();
    EXPECT_EQ(makeView()->page().noAppsText, "No menu bar apps found.");
}

// The permission goes while the scan of an earlier refresh is still under way: its answer must
// not bring back the rows the later refresh emptied.
TEST_F(SettingsViewTest, OnlyTheLatestReloadFillsTheList) {
    auto view = makeView();
    view->refreshList();  // scans, answer not back yet
    trusted = false;
    view->refreshList();
    loop().runUntilIdle();
    EXPECT_TRUE(view->page().apps.empty());
}

TEST_F(SettingsViewTest, RecheckAfterTheGrantHidesTheRowAndFillsTheList) {
    trusted = false;
    auto view = makeView();
    ASSERT_EQ(view->page().permissionRows.size(), 1u);
    EXPECT_EQ(view->page().permissionRows[0].permission, Permission::accessibility);
    EXPECT_TRUE(view->page().apps.empty());

    view->allow(Permission::accessibility);
    EXPECT_EQ(trustPrompts, 1);
    EXPECT_FALSE(view->trusted()) << "Allow only asks the system";

    trusted = true;
    view->recheck(Permission::accessibility);
    loop().runUntilIdle();
    EXPECT_TRUE(view->page().permissionRows.empty());
    EXPECT_EQ(rowKeys(*view).size(), 3u);
}

TEST_F(SettingsViewTest, ScreenRecordingRowAsksTheSystemAndItsRecheckDoesNotRescan) {
    auto permissions = machine().permissions();
    permissions.screenRecording = false;
    machine().setPermissions(permissions);
    auto view = makeView();
    const auto rows = view->page().permissionRows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].permission, Permission::screenRecording);
    EXPECT_EQ(rows[0].background, SystemColor::blue);
    EXPECT_DOUBLE_EQ(rows[0].backgroundOpacity, 0.12);

    view->allow(Permission::screenRecording);
    EXPECT_EQ(machine().desktop().screenCaptureRequests(), 1);

    permissions.screenRecording = true;
    machine().setPermissions(permissions);
    const int scansBefore = scans;
    view->recheck(Permission::screenRecording);
    loop().runUntilIdle();
    EXPECT_TRUE(view->page().permissionRows.empty());
    EXPECT_EQ(scans, scansBefore);
}

TEST_F(SettingsViewTest, BothPermissionRowsComeFirstInOrderWithTheirTexts) {
    trusted = false;
    auto permissions = machine().permissions();
    permissions.screenRecording = false;
    machine().setPermissions(permissions);
    const auto rows = makeView()->page().permissionRows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "Accessibility permission is needed to find menu bar items.");
    EXPECT_EQ(rows[0].background, SystemColor::yellow);
    EXPECT_DOUBLE_EQ(rows[0].backgroundOpacity, 0.2);
    EXPECT_EQ(rows[1].text,
              "Screen Recording permission lets the second row show the real menu bar icons. On "
              "macOS 15 and later, macOS asks again from time to time whether Tuckly may keep "
              "recording the screen: allow it to keep the icons.");
    EXPECT_EQ(rows[1].allowTitle, "Allow\u2026");
    EXPECT_EQ(rows[1].recheckTitle, "Recheck");
}

struct AutoHideCase {
    std::optional<std::int64_t> stored;
    std::optional<int> selection;
};

class AutoHideChooserTest : public SettingsViewTest,
                            public ::testing::WithParamInterface<AutoHideCase> {};

TEST_P(AutoHideChooserTest, SelectsTheStoredDelayWhenItIsAnOption) {
    PropertyDictionary stored;
    if (GetParam().stored)
        stored[settings_key::kAutoHideSeconds] = PropertyValue(*GetParam().stored);
    bootWith(stored);
    EXPECT_EQ(makeView()->page().autoHideSelection, GetParam().selection);
}

INSTANTIATE_TEST_SUITE_P(Delays, AutoHideChooserTest,
                         ::testing::Values(AutoHideCase{0, 0},
                                           AutoHideCase{std::nullopt, 10},  // registered default
                                           AutoHideCase{60, 60}, AutoHideCase{7, std::nullopt}));

TEST_F(SettingsViewTest, BehaviorSectionOffersTheFixedOptionsAndSwitches) {
    const SettingsPage page = makeView()->page();
    std::vector<std::pair<int, std::string>> options;
    for (const auto& option : page.autoHideOptions)
        options.emplace_back(option.seconds, option.title);
    EXPECT_EQ(options, (std::vector<std::pair<int, std::string>>{{0, "Never"},
                                                                 {5, "5 seconds"},
                                                                 {10, "10 seconds"},
                                                                 {30, "30 seconds"},
                                                                 {60, "60 seconds"}}));
    EXPECT_EQ(page.autoHideLabel, "Auto-hide after");
    EXPECT_EQ(page.hideOnLaunch.title, "Hide items when Tuckly starts");
    EXPECT_TRUE(page.hideOnLaunch.isOn);
    EXPECT_EQ(page.launchAtLogin.title, "Launch at login");
    EXPECT_FALSE(page.launchAtLogin.isOn);
    EXPECT_EQ(page.appsHeader, "Choose what to hide");
    EXPECT_EQ(page.linksHeader, "More apps by Quillmoor");
    EXPECT_EQ(page.behaviorHeader, "Behavior");
    EXPECT_EQ(page.uninstallTitle, "Uninstall\u2026");
    EXPECT_EQ(page.refreshTitle, "Refresh list");
    std::vector<std::string> modeTitles;
    for (const auto& option : page.modeOptions)
        modeTitles.push_back(option.title);
    EXPECT_EQ(modeTitles,
              (std::vector<std::string>{"Always show", "Hide with the button", "Always hidden"}));
}

TEST_F(SettingsViewTest, BehaviorChangesAreWrittenAndAnnouncedOnlyAfterTheViewAppeared) {
    auto view = makeView(/*appear=*/false);
    view->chooseAutoHide(30);
    view->setHideOnLaunch(false);
    EXPECT_FALSE(stored(settings_key::kAutoHideSeconds));
    EXPECT_FALSE(stored(settings_key::kHideOnLaunch));
    EXPECT_EQ(notifications, 0);

    view->viewDidAppear();
    view->chooseAutoHide(5);
    view->chooseAutoHide(5);  // no change: no handler
    view->setHideOnLaunch(true);
    EXPECT_EQ(stored(settings_key::kAutoHideSeconds), PropertyValue(std::int64_t{5}));
    EXPECT_EQ(stored(settings_key::kHideOnLaunch), PropertyValue(true));
    EXPECT_EQ(notifications, 2);
}

TEST_F(SettingsViewTest, LaunchAtLoginReadsBackTheServiceAfterAChange) {
    auto view = makeView();
    view->setLaunchAtLogin(true);
    EXPECT_TRUE(view->launchAtLogin());
    EXPECT_EQ(machine().desktop().loginItemStatus(), LoginItemStatus::enabled);

    auto faults = machine().faults();
    faults.loginItemFails = true;
    machine().setFaults(faults);
    view->setLaunchAtLogin(false);
    EXPECT_TRUE(view->launchAtLogin()) << "the service still reports enabled";
}

TEST_F(SettingsViewTest, FailedRegistrationLeavesTheSwitchOff) {
    auto faults = machine().faults();
    faults.loginItemFails = true;
    machine().setFaults(faults);
    auto view = makeView();
    view->setLaunchAtLogin(true);
    EXPECT_FALSE(view->launchAtLogin());
    EXPECT_FALSE(view->page().launchAtLogin.isOn);
    EXPECT_EQ(notifications, 1);
}

TEST_F(SettingsViewTest, ReadingBackAPendingApprovalIsNoUserChangeAndUnregistersNothing) {
    ApprovalPendingLoginItems loginItems;
    auto settings = Settings::create(platform().userDefaults, platform().notificationCenter,
                                     loginItems, platform().log);
    auto view = makeView(/*appear=*/true, settings);

    view->setLaunchAtLogin(true);

    EXPECT_FALSE(view->launchAtLogin());
    EXPECT_EQ(loginItems.status(), LoginItemStatus::requiresApproval);
    EXPECT_EQ(loginItems.unregisterCalls, 0);
    EXPECT_EQ(notifications, 1);
}

TEST_F(SettingsViewTest, ButtonsReachUninstallRefreshAndTheLinks) {
    auto view = makeView();
    const int scansBefore = scans;
    view->refreshList();
    loop().runUntilIdle();
    EXPECT_EQ(scans, scansBefore + 1);

    view->uninstallTapped();
    EXPECT_EQ(uninstallTaps, 1);

    const auto links = view->page().links;
    ASSERT_FALSE(links.empty());
    view->openLink(links.size() - 1);
    view->openLink(links.size());  // no such row: nothing opens
    EXPECT_EQ(machine().desktop().openedURLs(), std::vector<std::string>{links.back().url});
}

TEST_F(SettingsViewTest, StateStaysUntilTheViewAppearsAgainAndAScanLandsOnlyOnALiveView) {
    auto view = makeView();
    found = {barApp(kBeta, "Beta")};
    EXPECT_EQ(rowKeys(*view).size(), 3u) << "no refresh of its own";
    view->viewDidAppear();
    loop().runUntilIdle();
    EXPECT_EQ(rowKeys(*view), std::vector<std::string>{kBeta});

    // A scan still under way when the view goes is dropped harmlessly.
    view->refreshList();
    std::weak_ptr<SettingsView> weak = view;
    view.reset();
    loop().runUntilIdle();
    EXPECT_TRUE(weak.expired());
}

// The host draws the page only when the view says it changed. After each change (and once
// the background scan is back) the host has been told, and the page it drew on the last signal
// is the page as it is now.
TEST_F(SettingsViewTest, EveryChangeOfThePageTellsTheHost) {
    struct Case {
        const char* name;
        std::function<void()> before;  // before the view is made and shown
        std::function<void(SettingsView&)> act;
        bool pageChanges = true;
    };
    auto setScreenRecording = [this](bool granted) {
        auto permissions = machine().permissions();
        permissions.screenRecording = granted;
        machine().setPermissions(permissions);
    };
    const std::vector<Case> cases{
        {"the list, when the scan is back",
         {},
         [this](SettingsView& view) {
             found = {barApp(kBeta, "Beta")};
             view.refreshList();
         }},
        {"Refresh list without Accessibility",
         {},
         [this](SettingsView& view) {
             trusted = false;
             view.refreshList();
         }},
        {"Recheck after the Accessibility grant", [this] { trusted = false; },
         [this](SettingsView& view) {
             trusted = true;
             view.recheck(Permission::accessibility);
         }},
        {"Recheck after the Screen Recording grant", [&] { setScreenRecording(false); },
         [&](SettingsView& view) {
             setScreenRecording(true);
             view.recheck(Permission::screenRecording);
         }},
        {"the view appears again after a change elsewhere",
         {},
         [this](SettingsView& view) {
             Settings::shared(platform())->setModes({{kWifi, ItemMode::always}});
             view.viewDidAppear();
         }},
        {"a chosen mode",
         {},
         [](SettingsView& view) { view.chooseMode(kAlpha, ItemMode::always); }},
        {"a chosen auto-hide delay", {}, [](SettingsView& view) { view.chooseAutoHide(30); }},
        {"hide at start",
         {},
         [](SettingsView& view) { view.setHideOnLaunch(!view.hideOnLaunch()); }},
        {"launch at login", {}, [](SettingsView& view) { view.setLaunchAtLogin(true); }},
        {"launch at login read back off",
         [this] {
             // The login-item service keeps its state on the disk, which the boots share.
             machine().desktop().setLoginItemStatus(LoginItemStatus::notRegistered);
             auto faults = machine().faults();
             faults.loginItemFails = true;
             machine().setFaults(faults);
         },
         [](SettingsView& view) { view.setLaunchAtLogin(true); }, /*pageChanges=*/false},
    };
    const std::vector<BarApp> everything = found;
    for (const Case& c : cases) {
        bootWith({});
        found = everything;
        trusted = true;
        if (c.before)
            c.before();
        auto view = makeView();
        int signals = 0;
        std::optional<SettingsPage> drawn;
        view->setOnChange([&, raw = view.get()] {
            ++signals;
            drawn = raw->page();
        });
        const SettingsPage before = view->page();

        c.act(*view);
        loop().runUntilIdle();

        EXPECT_EQ(view->page() != before, c.pageChanges) << c.name;
        EXPECT_GT(signals, 0) << c.name;
        ASSERT_TRUE(drawn) << c.name;
        EXPECT_EQ(*drawn, view->page()) << c.name << ": the host drew a page that is not current";
        view->setOnChange({});
    }
}

}  // namespace
}  // namespace tuckly
