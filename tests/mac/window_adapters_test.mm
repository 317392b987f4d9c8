// Runs on a Mac only (the AppKit backend's test sources); on Linux it is syntax-checked.
// The floating panel and the hosted windows, as the core drives them: what it describes is what
// AppKit shows, clicks come back with the sender's tag, and a click that rebuilds the panel it
// came from is safe.

#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/window_presenter.h"
#include "mac/mac_panel_host.h"
#include "mac/mac_windows.h"
#include "platform/panel_host.h"

namespace tuckly::mac {
namespace {

// Lets AppKit finish what it does after the current event (appearance, deferred work).
void spin() {
    [[NSRunLoop currentRunLoop] runMode:NSDefaultRunLoopMode
                             beforeDate:[NSDate dateWithTimeIntervalSinceNow:0.2]];
}

class WindowAdapters : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { [NSApplication sharedApplication]; }

    static NSPanel* visiblePanel() {
        for (NSWindow* window in [NSApp windows]) {
            if ([window isKindOfClass:[NSPanel class]] && window.visible)
                return (NSPanel*)window;
        }
        return nil;
    }

    static NSButton* buttonTagged(NSPanel* panel, NSInteger tag) {
        for (NSView* view in [panel.contentView subviews]) {
            if ([view isKindOfClass:[NSButton class]] && view.tag == tag)
                return (NSButton*)view;
        }
        return nil;
    }
};

PanelButton button(double x, int tag, PanelAction action) {
    PanelButton described;
    described.frame = {x, 4, 22, 22};
    described.attributedTitle = AttributedTitle{"Item", 11, Color::label};
    described.bordered = false;
    described.toolTip = "Item";
    described.tag = tag;
    described.action = action;
    return described;
}

PanelDescription panel(std::vector<PanelButton> buttons) {
    PanelDescription description;
    description.styleMask = 128;  // non-activating panel
    description.level = 26;
    description.opaque = false;
    description.backgroundColor = Color::clear;
    description.hasShadow = true;
    description.collectionBehavior = 337;
    description.canBecomeKeyWindow = false;
    description.frame = {100, 100, 121, 30};
    description.contentView = {{0, 0, 121, 30}, 5, 0, 1, 10, true};
    description.buttons = std::move(buttons);
    description.separator = PanelBox{{83, 7, 1, 16}, 2};
    return description;
}

TEST_F(WindowAdapters, PanelShowsTheDescribedFrameAndLevelAndReportsClicksWithTheirTags) {
    MacPanelHost host;
    std::vector<std::pair<PanelAction, int>> clicks;
    host.show(
        panel({button(32, 0, PanelAction::settingsTapped), button(89, 3, PanelAction::picked)}),
        {.onAction = [&](PanelAction action, int tag) { clicks.emplace_back(action, tag); }});

    EXPECT_TRUE(host.isVisible());
    NSPanel* shown = visiblePanel();
    ASSERT_NE(shown, nil);
    EXPECT_EQ(shown.frame.origin.x, 100);
    EXPECT_EQ(shown.frame.origin.y, 100);
    EXPECT_EQ(shown.frame.size.width, 121);
    EXPECT_EQ(shown.frame.size.height, 30);
    EXPECT_EQ(shown.level, 26);
    EXPECT_FALSE(shown.canBecomeKeyWindow);

    [buttonTagged(shown, 3) performClick:nil];
    [buttonTagged(shown, 0) performClick:nil];
    const std::vector<std::pair<PanelAction, int>> expected{{PanelAction::picked, 3},
                                                            {PanelAction::settingsTapped, 0}};
    EXPECT_EQ(clicks, expected);

    host.orderOut();
    EXPECT_FALSE(host.isVisible());
}

TEST_F(WindowAdapters, AClickThatShowsThePanelAgainReplacesItsButtonsAndHandler) {
    MacPanelHost host;
    int firstHandlerCalls = 0;
    int secondHandlerTag = -1;
    host.show(panel({button(89, 0, PanelAction::picked)}), {.onAction = [&](PanelAction, int) {
                  ++firstHandlerCalls;
                  // The content holding the clicked button is replaced while its click is
                  // handled.
                  host.show(panel({button(89, 7, PanelAction::picked)}),
                            {.onAction = [&](PanelAction, int tag) { secondHandlerTag = tag; }});
              }});

    NSPanel* shown = visiblePanel();
    ASSERT_NE(shown, nil);
    [buttonTagged(shown, 0) performClick:nil];
    spin();
    EXPECT_EQ(firstHandlerCalls, 1);
    EXPECT_EQ(buttonTagged(shown, 0), nil);
    [buttonTagged(shown, 7) performClick:nil];
    EXPECT_EQ(secondHandlerTag, 7);
    EXPECT_EQ(firstHandlerCalls, 1);
    host.orderOut();
}

TEST_F(WindowAdapters, OrderingOutAPanelNeverShownIsSafe) {
    MacPanelHost host;
    host.orderOut();
    EXPECT_FALSE(host.isVisible());
}

// A view model this backend has no drawing for: it still hosts, and it learns when it appears.
class CountingView final : public HostedView {
  public:
    void viewDidAppear() override { ++appearances; }
    int appearances = 0;
};

TEST_F(WindowAdapters, TheHostedViewHearsOfEachAppearance) {
    auto view = std::make_shared<CountingView>();
    MacWindows windows;
    std::shared_ptr<Window> window = windows.windowWithContentView(view);
    window->setTitle("Counting");
    window->setReleasedWhenClosed(false);
    EXPECT_FALSE(window->isVisible());

    window->makeKeyAndOrderFront();
    spin();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(view->appearances, 1);

    window->close();
    EXPECT_FALSE(window->isVisible());
    window->makeKeyAndOrderFront();
    spin();
    EXPECT_EQ(view->appearances, 2);
    window->close();
}

// The content size of a Welcome window whose three steps read stepText.
NSSize welcomeContentSize(const std::string& stepText) {
    WelcomeView page;
    page.heading = {"Heading", WelcomeView::TextStyle::title2Bold};
    for (auto& step : page.steps)
        step = {{"1", WelcomeView::TextStyle::headline}, {stepText, WelcomeView::TextStyle::body}};
    page.closingNote = {"Closing note", WelcomeView::TextStyle::calloutSecondary};

    MacWindows windows;
    std::shared_ptr<Window> window =
        windows.windowWithContentView(std::make_shared<WelcomeContent>(page));
    window->setTitle("Welcome test");
    window->setReleasedWhenClosed(false);
    window->makeKeyAndOrderFront();
    spin();
    NSSize size = NSZeroSize;
    for (NSWindow* candidate in [NSApp windows]) {
        if (candidate.visible && [candidate.title isEqualToString:@"Welcome test"])
            size = [candidate.contentView frame].size;
    }
    window->close();
    return size;
}

TEST_F(WindowAdapters, WelcomeWindowKeepsThePageWidthAndGrowsForStepsThatWrap) {
    const NSSize shortSteps = welcomeContentSize("Short.");
    const NSSize longSteps = welcomeContentSize(
        "A step text long enough to wrap onto several lines inside the page's width, so that "
        "its row has to grow to show all of it rather than cut the text off at the bottom.");
    EXPECT_EQ(shortSteps.width, WelcomeView::kPageWidth);
    EXPECT_EQ(longSteps.width, WelcomeView::kPageWidth);
    // Every step row is at least its circle tall.
    EXPECT_GE(shortSteps.height, 2 * WelcomeView::kPagePadding + 4 * WelcomeView::kStackSpacing +
                                     3 * WelcomeView::kNumberDiameter);
    // Each of the three rows gains at least a line of body text (13 points or more).
    EXPECT_GT(longSteps.height, shortSteps.height + 3 * 13);
}

}  // namespace
}  // namespace tuckly::mac
