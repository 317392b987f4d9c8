/*
 * Simulates the app's windows and reports them to the window server through a ShownWindowsLink.
 * SimWindows creates each window around a hosted view and keeps two lists: windows_ shares
 * ownership, while order_ holds bare pointers to the windows on screen, front first. A SimWindow
 * keeps its own title, frame and visibility and calls back into SimWindows when it is shown,
 * changed or closed, so SimWindows must outlive any use of its windows. A change in the hosted
 * view takes another path: it only makes the window draw its page again.
 */
#include "sim/windows/sim_windows.h"

#include <algorithm>
#include <cmath>

#include "app/window_presenter.h"
#include "settings/settings_view.h"

namespace tuckly::sim {

namespace {

constexpr int kNormalWindowLevel = 0;  // NSNormalWindowLevel: Settings and Welcome

// The main display when the machine has none configured.
const ScreenConfig kFallbackScreen{ScreenRect{0, 0, 1512, 982}, 2, 24};

// A text's height when it wraps within width: a line height per line, with an average glyph
// width standing in for the font's real metrics.
double wrappedHeight(const std::string& text, double pointSize, double width) {
    const double averageGlyphWidth = pointSize * 0.5;
    std::size_t glyphs = 0;
    for (unsigned char byte : text) {
        if ((byte & 0xC0) != 0x80)  // one per UTF-8 sequence
            ++glyphs;
    }
    // At 13 points, 100 glyphs take 650 units; in a width of 400 that is 1.625, so 2 lines of 17
    // each and a height of 34. The lower bound of 1 gives an empty text one line.
    const double lines = std::max(1.0, std::ceil(double(glyphs) * averageGlyphWidth / width));
    return lines * std::ceil(pointSize * 1.25);
}

double pointSize(WelcomeView::TextStyle style) {
    switch (style) {
        case WelcomeView::TextStyle::title2Bold:
            return 17;
        case WelcomeView::TextStyle::headline:
        case WelcomeView::TextStyle::body:
            return 13;
        case WelcomeView::TextStyle::calloutSecondary:
            return 12;
    }
    // Reached only for a style that no case names; it is measured like body text.
    return 13;
}

// Adds up the page from top to bottom: padding at both ends, the heading, the steps and the
// closing note. Spacing goes in before each step and before the note, so 3 steps make 4 gaps.
double welcomeHeight(const WelcomeView& page) {
    double height = 2 * WelcomeView::kPagePadding;
    height +=
        wrappedHeight(page.heading.text, pointSize(page.heading.style), WelcomeView::kContentWidth);
    for (const auto& step : page.steps) {
        const double text =
            wrappedHeight(step.text.text, pointSize(step.text.style), WelcomeView::kStepTextWidth);
        // A step's number stands beside its text, so the taller of the two sets the row's height.
        height += WelcomeView::kStackSpacing + std::max(WelcomeView::kNumberDiameter, text);
    }
    height += WelcomeView::kStackSpacing + wrappedHeight(page.closingNote.text,
                                                         pointSize(page.closingNote.style),
                                                         WelcomeView::kContentWidth);
    return height;
}

ShownWindow shownWindow(const SimWindow& window) {
    ShownWindow shown;
    shown.kind = ShownWindowKind::window;
    shown.number = window.windowNumber();
    shown.frame = window.frame();
    shown.level = kNormalWindowLevel;
    shown.title = window.title();
    return shown;
}

}  // namespace

SimWindow::SimWindow(SimWindows& server, int number, std::shared_ptr<HostedView> view)
    : server_(server), number_(number), view_(std::move(view)) {
    // The content is measured once, here. Later changes of the view run draw(), which leaves the
    // frame alone, so a longer text does not make the window grow.
    const Size size = server_.contentSize(*view_);
    frame_ = ScreenRect{0, 0, size.width, size.height + kTitleBarHeight};
    draw();
    // The handler captures a bare this, which is why the destructor has to clear it.
    view_->setOnChange([this] { draw(); });
}

SimWindow::~SimWindow() {
    view_->setOnChange({});  // the view may outlive its window
}

// Stores the view's page as it is at this moment, and that stays the drawn page until the next
// call. The count rises even for a view of another kind, which leaves the drawing empty.
void SimWindow::draw() {
    ++drawCount_;
    if (const auto* settings = dynamic_cast<const SettingsView*>(view_.get()))
        drawing_ = settings->page();
    else if (const auto* welcome = dynamic_cast<const WelcomeContent*>(view_.get()))
        drawing_ = welcome->page;
    else
        drawing_ = std::monostate{};
}

void SimWindow::setTitle(const std::string& title) {
    title_ = title;
    // A hidden window is not reported; its title and frame reach the window server when it is next
    // ordered front.
    if (visible_)
        server_.changed(*this);
}

void SimWindow::center() {
    frame_ = server_.centred(Size{frame_.width, frame_.height});
    if (visible_)
        server_.changed(*this);
}

void SimWindow::makeKeyAndOrderFront() {
    // Noted before visible_ is set, so that bringing an already visible window forward reorders it
    // without telling the view again that it appeared.
    const bool appears = !visible_;
    visible_ = true;
    server_.orderFront(*this);
    // The hosted view learns it is on screen after the window is in place, as the framework's
    // appearance handler runs.
    if (appears)
        view_->viewDidAppear();
}

void SimWindow::close() {
    // Closing a hidden window does nothing, so the view is told that it disappeared only after it
    // had appeared.
    if (!visible_)
        return;
    visible_ = false;
    server_.orderOut(*this);
    view_->viewDidDisappear();
}

SimWindows::SimWindows(std::vector<ScreenConfig> screens, ShownWindowsLink windowServer)
    : screens_(std::move(screens)), windowServer_(windowServer) {}

std::shared_ptr<Window> SimWindows::windowWithContentView(std::shared_ptr<HostedView> view) {
    // Numbers count up and are not reused, since the window server knows a window by its number.
    // The share kept in windows_ lets a window live on while it is hidden.
    auto window = std::make_shared<SimWindow>(*this, nextNumber_++, std::move(view));
    windows_.push_back(window);
    return window;
}

std::vector<const SimWindow*> SimWindows::onScreen() const {
    return {order_.begin(), order_.end()};
}

const SimWindow* SimWindows::keyWindow() const {
    return order_.empty() ? nullptr : order_.front();
}

SimWindow* SimWindows::visibleWindowTitled(const std::string& title) const {
    // Searches front to back, so of two windows with the same title the front one is found.
    for (SimWindow* window : order_) {
        if (window->title() == title)
            return window;
    }
    return nullptr;
}

CommandError SimWindows::clickCloseButton(SimWindow& window) {
    if (!window.isVisible())
        return "the window \"" + window.title() + "\" is not on screen";
    // Only the click depends on the style mask; close() itself does not look at it, so the app can
    // close a window that has no button.
    if ((window.styleMask() & window_style::closable) == 0)
        return "the window \"" + window.title() + "\" has no close button";
    window.close();
    return std::nullopt;
}

Size SimWindows::contentSize(const HostedView& view) const {
    if (dynamic_cast<const SettingsView*>(&view))
        return Size{SettingsView::kPageWidth, SettingsView::kPageHeight};
    if (const auto* welcome = dynamic_cast<const WelcomeContent*>(&view))
        return Size{WelcomeView::kPageWidth, welcomeHeight(welcome->page)};
    return Size{400, 300};
}

void SimWindows::orderFront(SimWindow& window) {
    // Removed before it is inserted, so that a window stands in the list once: with A, B, C on
    // screen, bringing C forward gives C, A, B.
    std::erase(order_, &window);
    order_.insert(order_.begin(), &window);
    windowServer_.orderFront(shownWindow(window));
    // Windows come forward only through makeKeyAndOrderFront:, and take the keys with it.
    windowServer_.makeKey(ShownWindowKind::window, window.windowNumber());
}

void SimWindows::changed(const SimWindow& window) {
    windowServer_.update(shownWindow(window));
}

void SimWindows::orderOut(SimWindow& window) {
    // Must come before the release below: order_ holds bare pointers, and a window's destructor
    // does not take it off the list.
    std::erase(order_, &window);
    windowServer_.orderOut(ShownWindowKind::window, window.windowNumber());
    // A window released when closed is gone for good.
    if (window.releasedWhenClosed()) {
        std::erase_if(windows_, [&](const auto& held) { return held.get() == &window; });
    }
}

// Centred horizontally on the main display, and vertically within the area below its menu bar.
ScreenRect SimWindows::centred(Size size) const {
    const ScreenConfig& screen = screens_.empty() ? kFallbackScreen : screens_.front();
    const ScreenRect area{screen.frame.x, screen.frame.y, screen.frame.width,
                          screen.frame.height - screen.menuBarHeight};
    // On a 1000 by 824 screen at the origin with a 24 high menu bar, a 401 by 300 window gets x =
    // 299.5, rounded to 300, and y = (800 - 300) / 2 = 250. Nothing is clamped: a window larger
    // than the area starts outside it.
    return ScreenRect{std::round(area.x + (area.width - size.width) / 2),
                      std::round(area.y + (area.height - size.height) / 2), size.width,
                      size.height};
}

}  // namespace tuckly::sim
