// Tuckly's own panel and windows on the window server's list: a click on them goes to Tuckly
// and never reaches Tuckly's own global monitors (the row's outside-click monitor, the reveal's
// click-away monitor); once they are gone, the same point goes to what lies beneath and is
// seen again.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/sim_app_fixture.h"
#include "app/window_presenter.h"
#include "platform/window_list.h"
#include "row/row_panel.h"
#include "sim/events/pointer_input.h"
#include "sim/panel/sim_panel_host.h"
#include "sim/screens/window_server.h"
#include "status/window_owner.h"

namespace tuckly {
namespace {

using test::kBeta;
using test::kGamma;

constexpr double kMainHeight = 982;  // the test desktop's one screen
constexpr pid_t kGammaPid = 103;

Point centerOf(const Rect& frame) {
    return {frame.x + frame.width / 2, frame.y + frame.height / 2};
}

class PointerRoutingTest : public test::SimAppTest {
  protected:
    // Gamma has a document window, so something lies beneath Tuckly's Settings window; the
    // Welcome window of a first run is not in the way.
    static sim::DesktopConfig desktopWithADocumentWindow() {
        sim::DesktopConfig config = test::testDesktop();
        config.defaults[settings_key::kDidShowWelcome] = true;
        config.apps.insert(
            config.apps.begin(),
            test::testApp(300, "com.apple.MenuBarAgent", "MenuBarAgent",
                          "/System/Library/CoreServices/MenuBarAgent.app/Contents/MacOS/"
                          "MenuBarAgent",
                          {}));
        for (auto& app : config.apps) {
            if (app.bundleID == kGamma)
                app.policy = ActivationPolicy::regular;
        }
        return config;
    }

    pid_t tucklyPid() { return machine().app()->pid(); }

    // A monitor of this process that records the clicks it is shown.
    EventMonitorToken recordClicks() {
        return platform().eventMonitors.addGlobalMonitor(
            event_mask::leftMouseDown, [this](const Event& event) { seen.push_back(event.type); });
    }

    void clickAt(Point point) {
        const auto error = sim::clickAt(machine(), sim::MouseButton::left, point);
        ASSERT_FALSE(error) << *error;
        loop().runUntilIdle();
    }

    std::optional<pid_t> ownerAt(Point point) {
        return frontWindowOwnerAt(
            platform().windowList.copyWindowInfo(kRevealWindowListOptions, kNullWindowID), point);
    }

    std::shared_ptr<RowPanel> makeRow() {
        Platform& p = platform();
        return RowPanel::create(
            {p.panelHost, p.eventMonitors, p.textMetrics, p.images, p.localization});
    }
    void showRow(RowPanel& row) {
        const ScreenRect screen{0, 0, 1512, kMainHeight};
        const ScreenRect toggle{1300, kMainHeight - 24, 30, 24};
        row.show({}, screen, toggle);
    }
    Rect panelFrame() {
        return toTopLeft(machine().app()->panelHost().description()->frame, kMainHeight);
    }

    std::vector<EventType> seen;
};

TEST_F(PointerRoutingTest, TheShownRowIsListedAtItsLevelWithTucklysPid) {
    boot(desktopWithADocumentWindow());
    auto row = makeRow();
    showRow(*row);
    const Rect panel = panelFrame();

    const auto windows = sim::onScreenWindows(machine().desktop());
    auto listed = std::find_if(windows.begin(), windows.end(), [](const sim::ServerWindow& w) {
        return w.kind == sim::ServerWindowKind::tucklyPanel;
    });
    ASSERT_NE(listed, windows.end());
    EXPECT_EQ(listed->owner, tucklyPid());
    EXPECT_EQ(listed->layer, 26);
    EXPECT_EQ(listed->bounds, panel);
    EXPECT_TRUE(std::is_sorted(windows.begin(), windows.end(), [](const auto& a, const auto& b) {
        return a.layer > b.layer;
    })) << "front to back by level: above the status items, below the apps' menus";
    EXPECT_EQ(ownerAt(centerOf(panel)), tucklyPid());

    row->dismiss();
    EXPECT_EQ(ownerAt(centerOf(panel)), std::nullopt) << "off the list once ordered out";
}

TEST_F(PointerRoutingTest, AClickOnTheRowIsTucklysAndOnlyAClickOutsideClosesIt) {
    boot(desktopWithADocumentWindow());
    const auto monitor = recordClicks();
    auto row = makeRow();
    showRow(*row);
    const Point onPanel = centerOf(panelFrame());

    EXPECT_EQ(sim::pointerTargetAt(machine(), onPanel).process, tucklyPid());
    clickAt(onPanel);
    EXPECT_TRUE(row->isVisible()) << "the outside-click monitor did not see it";
    EXPECT_TRUE(seen.empty());

    clickAt({400, 700});
    EXPECT_FALSE(row->isVisible()) << "a click elsewhere closes the row";
    EXPECT_EQ(seen.size(), 1u);

    EXPECT_EQ(sim::pointerTargetAt(machine(), onPanel).process, std::nullopt)
        << "the bare desktop beneath";
    clickAt(onPanel);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(PointerRoutingTest, AClickOnTheSettingsWindowKeepsARevealAndTheSamePointLaterEndsIt) {
    boot({{kBeta, ItemMode::toggled}}, false, desktopWithADocumentWindow());
    auto& status = launch();
    settle();
    status.hideItems();
    settle();
    status.pickItem(hiddenEntry(kBeta), 0);
    loop().advance(seconds(1));  // past the click-away grace

    appDelegate()->windows()->showSettings();
    const sim::SimWindow* settings = machine().visibleWindow(WindowPresenter::kSettingsTitle);
    ASSERT_NE(settings, nullptr);
    const Point onSettings = centerOf(toTopLeft(settings->frame(), kMainHeight));
    ASSERT_TRUE(sim::appWindowFrame(machine().desktop(), 0).contains(onSettings))
        << "Gamma's document window lies beneath";

    EXPECT_EQ(sim::pointerTargetAt(machine(), onSettings).process, tucklyPid());
    EXPECT_EQ(status.reveal().windowOwnerAt(onSettings.x, onSettings.y), tucklyPid())
        << "the window list names the frontmost window's owner, Tuckly's own included";
    clickAt(onSettings);
    loop().advance(seconds(1));
    EXPECT_EQ(status.temporarilyShown(), kBeta) << "the click-away monitor did not see it";

    ASSERT_FALSE(machine().closeWindow(WindowPresenter::kSettingsTitle));
    EXPECT_EQ(sim::pointerTargetAt(machine(), onSettings).process, kGammaPid);
    EXPECT_EQ(status.reveal().windowOwnerAt(onSettings.x, onSettings.y), kGammaPid);
    clickAt(onSettings);
    loop().advance(seconds(0.31));
    EXPECT_FALSE(status.temporarilyShown()) << "a click into another app ends the reveal";
}

}  // namespace
}  // namespace tuckly
