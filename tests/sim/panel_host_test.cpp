#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "sim/model/shown_windows.h"
#include "sim/panel/sim_panel_host.h"

namespace tuckly::sim {
namespace {

PanelDescription panelWith(std::vector<PanelButton> buttons) {
    PanelDescription panel;
    panel.frame = {100, 900, 120, 30};
    panel.buttons = std::move(buttons);
    return panel;
}

PanelButton button(PanelAction action, int tag) {
    PanelButton result;
    result.action = action;
    result.tag = tag;
    return result;
}

struct SimPanelHostTest : ::testing::Test {
    SimPanelHost host;
    std::vector<std::pair<PanelAction, int>> clicks;
    std::function<void(PanelAction, int)> record = [this](PanelAction action, int tag) {
        clicks.emplace_back(action, tag);
    };
};

TEST_F(SimPanelHostTest, KeepsTheDescriptionItShows) {
    EXPECT_FALSE(host.isVisible());
    EXPECT_FALSE(host.description().has_value());
    host.orderOut();  // before any show

    const PanelDescription panel = panelWith({button(PanelAction::quitTapped, 0)});
    host.show(panel, {.onAction = record});
    EXPECT_TRUE(host.isVisible());
    EXPECT_EQ(host.description(), panel);
    host.orderOut();
    EXPECT_FALSE(host.isVisible());
    EXPECT_EQ(host.description(), panel);
    EXPECT_EQ(host.showCount(), 1);
}

TEST_F(SimPanelHostTest, ClicksOnlyButtonsItShows) {
    host.show(
        panelWith({button(PanelAction::showAllTapped, 0), button(PanelAction::settingsTapped, 0),
                   button(PanelAction::picked, 0), button(PanelAction::picked, 1)}),
        {.onAction = record});
    EXPECT_TRUE(host.clickItem(1));
    EXPECT_TRUE(host.clickControl(PanelAction::settingsTapped));
    EXPECT_FALSE(host.clickItem(2));
    EXPECT_FALSE(host.clickItem(-1));
    EXPECT_FALSE(host.clickControl(PanelAction::quitTapped));  // not on this panel
    EXPECT_FALSE(host.clickControl(PanelAction::picked));
    EXPECT_EQ(clicks, (std::vector<std::pair<PanelAction, int>>{{PanelAction::picked, 1},
                                                                {PanelAction::settingsTapped, 0}}));

    host.orderOut();
    EXPECT_FALSE(host.clickItem(0));
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(SimPanelHostTest, AnActionMayRebuildThePanel) {
    host.show(panelWith({button(PanelAction::picked, 0)}),
              {.onAction = [this](PanelAction, int tag) {
                  host.orderOut();
                  host.show(panelWith({button(PanelAction::picked, 5)}), {.onAction = record});
                  clicks.emplace_back(PanelAction::picked, tag);
              }});
    EXPECT_TRUE(host.clickItem(0));
    EXPECT_TRUE(host.clickItem(5));
    EXPECT_EQ(clicks, (std::vector<std::pair<PanelAction, int>>{{PanelAction::picked, 0},
                                                                {PanelAction::picked, 5}}));
}

// NSPanel hides on deactivation unless told otherwise: the panel leaves the screen (and the
// window server's list) while its app is inactive and comes back when the app is active again.
TEST(SimPanelDeactivationTest, APanelHidesWhileItsAppIsInactiveUnlessToldOtherwise) {
    constexpr pid_t kOwner = 500;
    constexpr pid_t kOther = 410;
    for (bool hides : {true, false}) {
        ShownWindows windowServer;
        SimPanelHost host(ShownWindowsLink(windowServer, kOwner));
        PanelDescription panel = panelWith({button(PanelAction::picked, 0)});
        panel.hidesOnDeactivate = hides;
        int clicks = 0;
        host.show(panel, {.onAction = [&](PanelAction, int) { ++clicks; }});

        windowServer.appDeactivated(kOwner);
        windowServer.appActivated(kOther);
        EXPECT_EQ(host.isVisible(), !hides) << "hides " << hides;
        EXPECT_EQ(windowServer.frontToBack().size(), hides ? 0u : 1u);
        EXPECT_EQ(host.clickItem(0), !hides) << "a hidden panel takes no click";

        windowServer.appDeactivated(kOther);
        windowServer.appActivated(kOwner);
        EXPECT_TRUE(host.isVisible()) << "back with its app";
        EXPECT_EQ(clicks, hides ? 0 : 1);
        EXPECT_EQ(windowServer.frontToBack().size(), 1u);
    }
}

// A panel that may become key takes the keys when shown so, without its app becoming active:
// a window of the app that hid while it was inactive stays off screen. When the panel goes,
// the key returns to the window that held it before.
TEST(SimPanelKeyTest, AKeyPanelTakesTheKeysWithoutActivatingAndGivesThemBack) {
    constexpr pid_t kTuckly = 500;
    constexpr pid_t kOther = 410;
    ShownWindows windowServer;
    ShownWindow settings{kTuckly, ShownWindowKind::window, 1, {200, 200, 400, 300}, 0,
                         "Settings", /*hidesOnDeactivate=*/true};
    ShownWindow editor{kOther, ShownWindowKind::window, 1, {0, 0, 800, 600}, 0, "Editor", false};
    windowServer.orderFront(settings);
    windowServer.makeKey(kTuckly, ShownWindowKind::window, 1);
    windowServer.appDeactivated(kTuckly);
    windowServer.orderFront(editor);
    windowServer.makeKey(kOther, ShownWindowKind::window, 1);

    SimPanelHost host(ShownWindowsLink(windowServer, kTuckly));
    for (bool mayBecomeKey : {false, true}) {
        PanelDescription panel = panelWith({button(PanelAction::picked, 0)});
        panel.hidesOnDeactivate = false;
        panel.becomesKey = true;
        panel.canBecomeKeyWindow = mayBecomeKey;
        host.show(panel, {});
        EXPECT_EQ(host.isKey(), mayBecomeKey);
        EXPECT_EQ(windowServer.keyWindow()->owner, mayBecomeKey ? kTuckly : kOther);
        // The Settings window stays where its app's deactivation put it.
        EXPECT_TRUE(windowServer.isHiddenWhileInactive(kTuckly, ShownWindowKind::window, 1));
        host.orderOut();
        ASSERT_TRUE(windowServer.keyWindow().has_value());
        EXPECT_EQ(windowServer.keyWindow()->title, "Editor");
    }
}

TEST(SimPanelKeyTest, TypingReachesOnlyAKeyPanelWithAFieldInFocus) {
    SimPanelHost host;
    std::vector<std::string> edits;
    std::vector<PanelKey> keys;
    PanelHandlers handlers{
        .onAction = {},
        .onSearchEdited = [&](const std::string& text) { edits.push_back(text); },
        .onSearchKey = [&](PanelKey key) { keys.push_back(key); },
    };
    PanelDescription panel = panelWith({button(PanelAction::quitTapped, 0)});
    panel.searchField = PanelSearchField{{89, 4, 120, 22}, "ab\u00e9", "Search", "Search"};
    EXPECT_FALSE(host.typeText("x"));  // not shown
    host.show(panel, handlers);
    EXPECT_FALSE(host.typeText("x")) << "not key";

    panel.becomesKey = true;
    host.show(panel, handlers);
    EXPECT_TRUE(host.typeText("x"));
    EXPECT_TRUE(host.pressKey(TypedKey::deleteBackward));  // a whole é goes
    EXPECT_TRUE(host.pressKey(TypedKey::space));
    for (TypedKey key : {TypedKey::left, TypedKey::right, TypedKey::enter, TypedKey::escape})
        EXPECT_TRUE(host.pressKey(key));
    EXPECT_EQ(edits, (std::vector<std::string>{"ab\u00e9x", "ab", "ab\u00e9 "}));
    EXPECT_EQ(keys, (std::vector<PanelKey>{PanelKey::left, PanelKey::right, PanelKey::enter,
                                           PanelKey::escape}));

    panel.searchField->text.clear();
    host.update(panel);
    EXPECT_FALSE(host.pressKey(TypedKey::deleteBackward)) << "nothing to delete";
    EXPECT_TRUE(host.isKey()) << "an update keeps the key";
}

}  // namespace
}  // namespace tuckly::sim
