/*
 * Exercises a simulated window server through the Window interface: key order, closing, drawing,
 * centring and the close button. Each test has its own fixture, and so its own server with one
 * 1000 by 700 display. Windows come from make() or straight from the server; tests act on them
 * through the Window pointer and read the outcome from the server or through sim(). A close click
 * tests false when it went through and true when it was refused.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/window_presenter.h"
#include "sim/windows/settings_controls.h"
#include "sim/windows/sim_windows.h"

namespace tuckly::sim {
namespace {

// Counts its appearances, as the framework's appearance handler would be called, and says
// when its state changed.
struct CountingView final : HostedView {
    int appearances = 0;
    void viewDidAppear() override { ++appearances; }
    // Reports a change without altering anything, so a redraw that follows comes from the
    // notification alone.
    void change() const { notifyChanged(); }
};

class SimWindowsTest : public ::testing::Test {
  protected:
    // The 24 is the height that the centring test takes off the 700.
    SimWindows server{{ScreenConfig{ScreenRect{0, 0, 1000, 700}, 2, 24}}};

    std::pair<std::shared_ptr<Window>, std::shared_ptr<CountingView>> make(
        const std::string& title,
        std::uint64_t style = window_style::titled | window_style::closable) {
        auto view = std::make_shared<CountingView>();
        auto window = server.windowWithContentView(view);
        window->setTitle(title);
        window->setStyleMask(style);
        // With this set to true, closing would drop the window from the server's list, and the
        // tests that close and reopen need it kept.
        window->setReleasedWhenClosed(false);
        return {window, view};
    }
    SimWindow& sim(const std::shared_ptr<Window>& window) {
        // The cast is unchecked, so it holds only for windows made by the simulated server.
        return static_cast<SimWindow&>(*window);
    }
};

TEST_F(SimWindowsTest, TheLastOrderedFrontIsKeyAndClosingHandsKeyBack) {
    auto [first, firstView] = make("First");
    auto [second, secondView] = make("Second");
    EXPECT_TRUE(server.onScreen().empty()) << "made off screen";

    first->makeKeyAndOrderFront();
    second->makeKeyAndOrderFront();
    EXPECT_EQ(server.onScreen(), (std::vector<const SimWindow*>{&sim(second), &sim(first)}));
    EXPECT_EQ(server.keyWindow(), &sim(second));

    // Second stays on screen behind First, so the close below has a window to hand key back to.
    first->makeKeyAndOrderFront();
    EXPECT_EQ(server.keyWindow(), &sim(first));

    ASSERT_FALSE(server.clickCloseButton(sim(first)));
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(server.keyWindow(), &sim(second));
    EXPECT_EQ(server.windows().size(), 2u) << "kept, as it is not released when closed";
}

TEST_F(SimWindowsTest, TheViewAppearsEachTimeItsWindowComesOnScreen) {
    auto [window, view] = make("Window");
    window->makeKeyAndOrderFront();
    window->makeKeyAndOrderFront();  // already on screen
    EXPECT_EQ(view->appearances, 1);
    window->close();
    window->makeKeyAndOrderFront();
    EXPECT_EQ(view->appearances, 2);
}

// A window draws its view when the view is installed and again only when the view says it
// changed: appearing, moving or retitling draws nothing new.
TEST_F(SimWindowsTest, AWindowDrawsItsViewWhenInstalledAndWhenTheViewSaysItChanged) {
    auto [window, view] = make("Window");
    EXPECT_EQ(sim(window).drawCount(), 1);
    window->makeKeyAndOrderFront();
    window->center();
    EXPECT_EQ(sim(window).drawCount(), 1);
    view->change();
    view->change();
    // One draw from installing plus one for each change makes 3: two changes in a row are not
    // merged.
    EXPECT_EQ(sim(window).drawCount(), 3);

    // A view that outlives its window reaches nothing.
    window->setReleasedWhenClosed(true);
    window->close();
    window.reset();
    EXPECT_TRUE(server.windows().empty());
    // No expectation follows: the call must simply return although its window is gone.
    view->change();
}

TEST_F(SimWindowsTest, CloseButtonOnlyOnAClosableWindowOnScreen) {
    auto [plain, plainView] = make("Plain", window_style::titled);
    auto [hidden, hiddenView] = make("Hidden");
    plain->makeKeyAndOrderFront();
    EXPECT_TRUE(server.clickCloseButton(sim(plain)));
    EXPECT_TRUE(plain->isVisible());
    // Hidden has the default closable style, so being off screen is the only reason left to
    // refuse.
    EXPECT_TRUE(server.clickCloseButton(sim(hidden)));
}

TEST_F(SimWindowsTest, AWindowReleasedWhenClosedIsGoneAfterClosing) {
    auto [window, view] = make("Released");
    window->setReleasedWhenClosed(true);
    window->makeKeyAndOrderFront();
    // The test still holds its pointer here, so the list empties because of the close, not because
    // the last reference went.
    window->close();
    EXPECT_TRUE(server.windows().empty());
}

TEST_F(SimWindowsTest, CentresOnTheMainDisplayBelowItsMenuBar) {
    auto [window, view] = make("Centred");
    window->center();
    const ScreenRect frame = sim(window).frame();
    EXPECT_DOUBLE_EQ(frame.x + frame.width / 2, 500);
    // (700 - 24) / 2 is 338, the middle of the area under the menu bar with y counted up from the
    // bottom edge.
    EXPECT_NEAR(frame.y + frame.height / 2, (700 - 24) / 2.0, 0.5);
}

TEST_F(SimWindowsTest, WelcomeWindowIsAsWideAsItsPageAndTallEnoughForItsTexts) {
    auto page = std::make_shared<WelcomeContent>(WelcomeView{
        .heading = {"Heading", WelcomeView::TextStyle::title2Bold},
        .steps = {{{{"1"}, {std::string(400, 'x')}}, {{"2"}, {"short"}}, {{"3"}, {"short"}}}},
        .closingNote = {"Note", WelcomeView::TextStyle::calloutSecondary},
    });
    auto window = server.windowWithContentView(page);
    const ScreenRect frame = static_cast<SimWindow&>(*window).frame();
    EXPECT_DOUBLE_EQ(frame.width, WelcomeView::kPageWidth);
    // Padding, four spacings, and several lines for the long step.
    EXPECT_GT(frame.height, 2 * 24 + 4 * 14 + 3 * 22 + 40);
}

TEST_F(SimWindowsTest, SettingsControlsNeedTheirWindowOnScreenAndTheSettingsPage) {
    auto [window, view] = make("Other");
    window->makeKeyAndOrderFront();
    EXPECT_EQ(pressRefresh(sim(window)), "the window \"Other\" does not show the Settings page");
    window->close();
    // Both refusals would fit now, so this also fixes that being on screen is checked first.
    EXPECT_EQ(pressRefresh(sim(window)), "the window \"Other\" is not on screen");
}

}  // namespace
}  // namespace tuckly::sim
