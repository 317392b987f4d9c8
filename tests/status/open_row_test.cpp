// Opening the second row from the toggle, its entries and its buttons, on the simulated Mac.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "app/sim_app_fixture.h"
#include "app/window_presenter.h"
#include "sim/panel/sim_panel_host.h"
#include "status/second_row.h"

namespace tuckly {
namespace {

using sim::MouseButton;
using test::kAlpha;
using test::kBeta;

BarApp barApp(std::string key, std::vector<Rect> frames) {
    BarApp app;
    app.bundleID = std::move(key);
    app.frames = std::move(frames);
    return app;
}

GlyphShot shotAt(int index, double x) {
    return GlyphShot{.index = index, .x = x, .width = 22, .image = {}};
}

TEST(RowEntriesTest, PlacesPicturesAndPicturelessAppsInMenuBarOrder) {
    GlyphStore store;
    store.merge({{"a", {shotAt(0, 1300), shotAt(2, 1340)}}, {"empty", {}}}, TimePoint{});
    const std::vector<BarApp> apps = {
        barApp("a", {{1300, 0, 22, 24}, {1322, 0, 18, 24}, {1340, 0, 22, 24}}),
        barApp("b", {{1320, -30, 22, 24}, {1200, 0, 22, 24}}),  // first listed frame counts
        barApp("nowhere", {}),
        barApp("empty", {{1280, 0, 22, 24}}),  // an empty list is no pictures
    };
    const std::vector<RowEntry> entries = rowEntries(apps, store);

    std::vector<std::tuple<std::string, int, double, bool>> seen;
    for (const RowEntry& entry : entries)
        seen.emplace_back(entry.app.bundleID, entry.index, entry.x, entry.image.has_value());
    EXPECT_EQ(seen, (std::vector<std::tuple<std::string, int, double, bool>>{
                        {"nowhere", 0, -1, false},
                        {"empty", 0, 1280, false},
                        {"a", 0, 1300, true},
                        {"b", 0, 1320, false},
                        {"a", 2, 1340, true},
                    }));
}

// A click on a picture presses the item of its index: a picture that no longer sits where that
// item is would press another item, so the app is shown by name instead.
TEST(RowEntriesTest, APictureNoLongerWhereItsItemIsIsShownByName) {
    GlyphStore store;
    store.merge({{"moved", {shotAt(0, 1300)}},
                 {"joined", {shotAt(0, 1200)}},
                 {"inPlace", {shotAt(0, 1100)}}},
                TimePoint{});
    const std::vector<RowEntry> entries = rowEntries(
        {
            barApp("moved", {{1280, 0, 22, 24}}),
            // A new item left of the pictured one: index 0 would press the new one.
            barApp("joined", {{1170, 0, 22, 24}, {1200, 0, 22, 24}}),
            barApp("inPlace", {{1100.5, 0, 22, 24}}),
        },
        store);
    std::vector<std::pair<std::string, bool>> seen;
    for (const RowEntry& entry : entries)
        seen.emplace_back(entry.app.bundleID, entry.image.has_value());
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{
                        {"inPlace", true}, {"joined", false}, {"moved", false}}));
}

// Pictures are stored by key: two apps sharing a key are shown by name, one entry each, even
// when the store holds pictures for the key.
TEST(RowEntriesTest, AppsSharingAKeyAreShownByNameNeverWithTheKeysPictures) {
    GlyphStore store;
    store.merge({{"twice", {shotAt(0, 1300)}}, {"once", {shotAt(0, 1200)}}}, TimePoint{});
    BarApp first = barApp("twice", {{1300, 0, 22, 24}});
    first.pid = 201;
    BarApp second = barApp("twice", {{1100, 0, 22, 24}});
    second.pid = 202;
    const std::vector<RowEntry> entries =
        rowEntries({first, barApp("once", {{1200, 0, 22, 24}}), second}, store);

    std::vector<std::tuple<std::string, pid_t, double, bool>> seen;
    for (const RowEntry& entry : entries)
        seen.emplace_back(entry.app.bundleID, entry.app.pid, entry.x, entry.image.has_value());
    EXPECT_EQ(seen, (std::vector<std::tuple<std::string, pid_t, double, bool>>{
                        {"twice", 202, 1100, false},
                        {"once", 0, 1200, true},
                        {"twice", 201, 1300, false},
                    }));
}

// A frame read from another process may hold anything; the row still orders its entries.
TEST(RowEntriesTest, AFirstFrameThatIsNotFiniteCountsAsNoPosition) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<RowEntry> entries = rowEntries(
        {barApp("b", {{1200, 0, 22, 24}}), barApp("a", {{nan, 0, 22, 24}})}, GlyphStore{});
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].app.bundleID, "a");
    EXPECT_EQ(entries[0].x, -1);
}

class OpenRowTest : public test::SimAppTest {
  protected:
    // Alpha and Beta hidden by the toggle; Shown.
    StatusController& launchShown(sim::DesktopConfig config = test::testDesktop()) {
        boot({{kAlpha, ItemMode::toggled}, {kBeta, ItemMode::toggled}}, false, std::move(config));
        return launch();
    }
    sim::SimPanelHost& panel() { return machine().app()->panelHost(); }
    bool rowVisible() { return panel().isVisible(); }
    const PanelDescription& shown() { return *panel().description(); }
    std::vector<std::string> itemTooltips() {
        std::vector<std::string> tips;
        for (const PanelButton& button : shown().buttons) {
            if (button.isItem())
                tips.push_back(button.toolTip);
        }
        return tips;
    }
};

TEST_F(OpenRowTest, RightClickInTheShownStateHidesAndOpensTheRow02SecondsLater) {
    auto& status = launchShown();
    loop().advance(seconds(0.5));  // Alpha's and Beta's pictures are taken while visible
    status.pictures().refresh(0, {});
    loop().runUntilIdle();

    click(MouseButton::right);
    EXPECT_TRUE(status.isHidden());
    loop().advance(seconds(0.19));
    EXPECT_FALSE(rowVisible());
    loop().advance(seconds(0.01));
    ASSERT_TRUE(rowVisible());

    // Left to right as on the bar, each with its picture at the bar's height. The helper has
    // no bundle identifier, so any restriction hides it too.
    EXPECT_EQ(itemTooltips(), (std::vector<std::string>{"helper", "Beta", "Beta", "Alpha"}));
    std::vector<Size> sizes;
    for (const PanelButton& button : shown().buttons) {
        if (button.isItem())
            sizes.push_back(button.image->size);
    }
    EXPECT_EQ(sizes, (std::vector<Size>{{20, 24}, {30, 24}, {22, 24}, {22, 24}}));

    // Right under the toggle (bottom-left points), its right edge under the toggle's.
    const auto layout = machine().menuBarLayout();
    const auto toggle = std::find_if(layout.begin(), layout.end(), [](const sim::BarItem& item) {
        return item.kind == sim::BarItemKind::ownItem;
    });
    ASSERT_NE(toggle, layout.end());
    EXPECT_DOUBLE_EQ(shown().frame.maxX(), toggle->frame.maxX());
    EXPECT_DOUBLE_EQ(shown().frame.maxY(), 982 - toggle->frame.maxY() - 2);
}

// With Settings or an alert open Tuckly is the active app; another app coming forward (⌘-Tab)
// must not take the row with it, as an NSPanel does by default.
TEST_F(OpenRowTest, TheRowStaysWhenAnotherAppComesForward) {
    auto& status = launchShown();
    status.hideItems();
    settle();
    click(MouseButton::right);
    ASSERT_TRUE(rowVisible());
    machine().app()->platform().application.activateIgnoringOtherApps();

    pid_t other = 0;
    for (const sim::RunningApp& app : machine().desktop().apps().apps()) {
        if (!app.isTuckly)
            other = app.config.pid;
    }
    ASSERT_NE(other, 0);
    machine().desktop().activateApp(other);
    EXPECT_TRUE(rowVisible());
    const auto onScreen = machine().desktop().shownWindows().frontToBack();
    EXPECT_TRUE(std::any_of(onScreen.begin(), onScreen.end(), [](const sim::ShownWindow& window) {
        return window.kind == sim::ShownWindowKind::panel;
    }));
}

// Pressed from the keyboard, the toggle opens the row as a right-click does (hiding first in
// the Shown state), but with its search field, holding the keys; the app is not activated.
TEST_F(OpenRowTest, AKeyboardPressOnTheToggleOpensTheRowWithTheKeys) {
    auto& status = launchShown();
    const std::size_t activations = machine().desktop().activations().size();
    ASSERT_FALSE(machine().pressToggle(sim::ToggleInput::keyboard));
    EXPECT_TRUE(status.isHidden());
    EXPECT_FALSE(rowVisible());
    loop().advance(seconds(0.2));
    ASSERT_TRUE(rowVisible());
    EXPECT_TRUE(shown().searchField.has_value());
    EXPECT_TRUE(panel().isKey());
    EXPECT_TRUE(status.row().isSearching());
    EXPECT_EQ(machine().desktop().activations().size(), activations);

    // The keys reach the controller's pick as a click does.
    ASSERT_TRUE(panel().typeText("Bet"));
    ASSERT_EQ(itemTooltips(), (std::vector<std::string>{"Beta"}));
    ASSERT_TRUE(panel().pressKey(sim::TypedKey::enter));
    EXPECT_FALSE(rowVisible());
    EXPECT_FALSE(panel().isKey());
    EXPECT_EQ(status.temporarilyShown(), std::optional<std::string>(kBeta));
}

TEST_F(OpenRowTest, ALeftClickBeforeTheDelayKeepsTheRowClosed) {
    auto& status = launchShown();
    click(MouseButton::right);
    loop().advance(seconds(0.1));
    click(MouseButton::left);
    EXPECT_FALSE(status.isHidden());
    loop().advance(seconds(0.5));
    EXPECT_FALSE(rowVisible());
}

TEST_F(OpenRowTest, RightClickInTheHiddenStateOpensAtOnceWithoutPicturesShowingNames) {
    auto& status = launchShown();
    status.hideItems();
    settle();
    click(MouseButton::right);
    ASSERT_TRUE(rowVisible());
    EXPECT_FALSE(status.row().allShown);
    for (const PanelButton& button : shown().buttons) {
        if (button.isItem()) {
            ASSERT_TRUE(button.attributedTitle);
            EXPECT_EQ(button.attributedTitle->string, button.toolTip);
        }
    }
    EXPECT_EQ(itemTooltips(), (std::vector<std::string>{"helper", "Beta", "Alpha"}))
        << "one entry per app without pictures";
}

TEST_F(OpenRowTest, RightClickWhileEverythingIsShownOffersOnlyTheControlsAndBackToHiding) {
    auto& status = launchShown();
    status.showEverything();
    click(MouseButton::right);
    ASSERT_TRUE(rowVisible());
    EXPECT_TRUE(status.row().allShown);
    ASSERT_EQ(shown().buttons.size(), 3u);
    EXPECT_EQ(shown().buttons[0].toolTip, "Back to hiding");
    EXPECT_FALSE(shown().separator);

    ASSERT_TRUE(panel().clickControl(PanelAction::showAllTapped));
    EXPECT_FALSE(rowVisible());
    EXPECT_TRUE(status.isHidden());
    EXPECT_FALSE(status.showingAll());
}

TEST_F(OpenRowTest, RightClickWithNothingToHideExplainsAndOpensSettingsInstead) {
    boot({{kAlpha, ItemMode::shown}});
    auto& status = launch();
    machine().answerAlert("OK");
    click(MouseButton::right);
    loop().advance(seconds(1));
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"Nothing to hide yet"});
    EXPECT_TRUE(machine().visibleWindow(WindowPresenter::kSettingsTitle));
    EXPECT_FALSE(status.isHidden());
    EXPECT_FALSE(rowVisible());
}

TEST_F(OpenRowTest, WithNothingListedAsHiddenTheClickShowsTheItemsInstead) {
    // Set to hide, but not running and never seen: nothing to list (and no helper, which any
    // restriction hides).
    auto config = test::testDesktop();
    config.apps.pop_back();
    boot({{"com.example.absent", ItemMode::toggled}}, false, config);
    auto& status = launch();
    status.hideItems();
    settle();
    click(MouseButton::right);
    EXPECT_FALSE(status.isHidden());
    EXPECT_FALSE(rowVisible());
}

struct CloseCase {
    const char* name;
    MouseButton button;
    std::uint64_t modifiers;
};

class RowCloseTest : public OpenRowTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(RowCloseTest, AClickOnTheToggleOnlyClosesTheOpenRow) {
    auto& status = launchShown();
    status.hideItems();
    settle();
    click(MouseButton::right);
    ASSERT_TRUE(rowVisible());

    click(GetParam().button, GetParam().modifiers);
    EXPECT_FALSE(rowVisible());
    EXPECT_TRUE(status.isHidden());
    EXPECT_FALSE(status.showingAll());
    EXPECT_FALSE(status.row().hasOutsideMonitor());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowCloseTest,
    testing::Values(CloseCase{"Left", MouseButton::left, 0},
                    CloseCase{"Right", MouseButton::right, 0},
                    CloseCase{"Option", MouseButton::left, modifier_flag::option}),
    [](const testing::TestParamInfo<CloseCase>& param) { return param.param.name; });

TEST_F(OpenRowTest, HideShowAndShowEverythingCloseTheRow) {
    auto& status = launchShown();
    const std::vector<std::pair<const char*, std::function<void()>>> actions = {
        {"showItems", [&] { status.showItems(); }},
        {"showEverything", [&] { status.showEverything(); }},
        {"hideItems", [&] { status.hideItems(); }},
    };
    for (const auto& [name, action] : actions) {
        SCOPED_TRACE(name);
        status.hideItems();
        settle();
        status.secondRow().open();
        ASSERT_TRUE(rowVisible());
        action();
        EXPECT_FALSE(rowVisible());
        EXPECT_FALSE(status.row().hasOutsideMonitor());
    }
}

TEST_F(OpenRowTest, TheRowsButtonsShowEverythingOpenSettingsPickAndQuit) {
    auto& status = launchShown();
    auto openHidden = [&] {
        status.hideItems();
        settle();
        status.secondRow().open();
        ASSERT_TRUE(rowVisible());
    };

    openHidden();
    EXPECT_EQ(shown().buttons[0].toolTip, "Show everything");
    ASSERT_TRUE(panel().clickControl(PanelAction::showAllTapped));
    EXPECT_TRUE(status.showingAll());

    openHidden();
    ASSERT_TRUE(panel().clickControl(PanelAction::settingsTapped));
    EXPECT_FALSE(rowVisible());
    EXPECT_TRUE(machine().visibleWindow(WindowPresenter::kSettingsTitle));

    openHidden();
    const int alphaTag = shown().buttons.back().tag;
    ASSERT_EQ(shown().buttons.back().toolTip, "Alpha");
    ASSERT_TRUE(panel().clickItem(alphaTag));
    EXPECT_FALSE(rowVisible());
    EXPECT_EQ(status.temporarilyShown(), std::optional<std::string>(kAlpha));

    openHidden();
    ASSERT_TRUE(panel().clickControl(PanelAction::quitTapped));
    EXPECT_TRUE(machine().app()->isTerminated());
    EXPECT_FALSE(machine().restriction().active) << "quitting gave the menu bar back";
}

TEST_F(OpenRowTest, WithoutAToggleButtonTheRowNeverOpens) {
    auto config = test::testDesktop();
    config.faults.toggleWithoutButton = true;
    auto& status = launchShown(config);
    status.hideItems();
    settle();
    status.secondRow().open();
    EXPECT_FALSE(rowVisible());
    EXPECT_TRUE(status.isHidden());
}

}  // namespace
}  // namespace tuckly
