#include <gtest/gtest.h>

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
    PanelHost::ActionHandler record = [this](PanelAction action, int tag) {
        clicks.emplace_back(action, tag);
    };
};

TEST_F(SimPanelHostTest, KeepsTheDescriptionItShows) {
    EXPECT_FALSE(host.isVisible());
    EXPECT_FALSE(host.description().has_value());
    host.orderOut();  // before any show

    const PanelDescription panel = panelWith({button(PanelAction::quitTapped, 0)});
    host.show(panel, record);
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
        record);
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
    host.show(panelWith({button(PanelAction::picked, 0)}), [this](PanelAction, int tag) {
        host.orderOut();
        host.show(panelWith({button(PanelAction::picked, 5)}), record);
        clicks.emplace_back(PanelAction::picked, tag);
    });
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
        host.show(panel, [&](PanelAction, int) { ++clicks; });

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

}  // namespace
}  // namespace tuckly::sim
