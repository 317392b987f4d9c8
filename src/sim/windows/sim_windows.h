#pragma once

// The window server of one simulated app process: the windows it made, each with its title,
// style, frame, hosted view, whether it is on screen, and the front-to-back order and key window
// of those on screen, which it reports to the machine's window server. A person's close button
// is here too. Main-thread only.
//
// A window shows its view as last drawn, as a real view does: drawn when the view is installed
// and again only when the view reports a change (HostedView::notifyChanged). What a person sees
// and acts on, and what the script reports, is that drawing, so a model that changes without
// saying so shows stale content here as it would on the Mac.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/geometry.h"
#include "platform/windows.h"
#include "settings/settings_view.h"
#include "settings/welcome_view.h"
#include "sim/desktop_config.h"
#include "sim/model/command_error.h"
#include "sim/model/shown_windows.h"

namespace tuckly::sim {

class SimWindows;

class SimWindow final : public Window {
  public:
    // The height of the title bar above the hosted view, in points.
    static constexpr double kTitleBarHeight = 28;

    // What the window shows: its view as last drawn (nothing for a view it cannot draw).
    using Drawing = std::variant<std::monostate, SettingsPage, WelcomeView>;

    SimWindow(SimWindows& server, int number, std::shared_ptr<HostedView> view);
    ~SimWindow() override;
    SimWindow(const SimWindow&) = delete;
    SimWindow& operator=(const SimWindow&) = delete;

    void setTitle(const std::string& title) override;
    void setStyleMask(std::uint64_t styleMask) override { styleMask_ = styleMask; }
    void setReleasedWhenClosed(bool released) override { releasedWhenClosed_ = released; }
    void center() override;
    void makeKeyAndOrderFront() override;
    void close() override;
    bool isVisible() const override { return visible_; }

    int windowNumber() const { return number_; }
    const std::string& title() const { return title_; }
    std::uint64_t styleMask() const { return styleMask_; }
    bool releasedWhenClosed() const { return releasedWhenClosed_; }
    // Global bottom-left points; the size follows the hosted view.
    ScreenRect frame() const { return frame_; }
    const std::shared_ptr<HostedView>& contentView() const { return view_; }
    const Drawing& drawing() const { return drawing_; }
    // The Settings page as drawn; null when the window hosts another view.
    const SettingsPage* drawnSettingsPage() const { return std::get_if<SettingsPage>(&drawing_); }
    // How many times the view has been drawn, the first time included.
    int drawCount() const { return drawCount_; }

  private:
    void draw();

    SimWindows& server_;
    int number_;
    std::shared_ptr<HostedView> view_;
    std::string title_;
    std::uint64_t styleMask_ = window_style::titled;
    bool releasedWhenClosed_ = true;
    bool visible_ = false;
    ScreenRect frame_;
    Drawing drawing_;
    int drawCount_ = 0;
};

class SimWindows final : public Windows {
  public:
    // The screens of the machine; windows are centred on the first (the main display). The
    // windows on screen are reported to the window server through the link (none: a server on
    // its own, in a test).
    explicit SimWindows(std::vector<ScreenConfig> screens, ShownWindowsLink windowServer = {});

    std::shared_ptr<Window> windowWithContentView(std::shared_ptr<HostedView> view) override;

    // Every window made and not released, in the order they were made.
    const std::vector<std::shared_ptr<SimWindow>>& windows() const { return windows_; }
    // The windows on screen, front to back.
    std::vector<const SimWindow*> onScreen() const;
    const SimWindow* keyWindow() const;
    // The frontmost window on screen with this title; null when none.
    SimWindow* visibleWindowTitled(const std::string& title) const;

    // The close button, as a person clicks it: only on a window on screen that has one.
    CommandError clickCloseButton(SimWindow& window);

    // The size a window gives its hosted view, in points.
    Size contentSize(const HostedView& view) const;

  private:
    friend class SimWindow;
    void orderFront(SimWindow& window);
    void orderOut(SimWindow& window);
    // A window on screen changed its frame or title.
    void changed(const SimWindow& window);
    ScreenRect centred(Size size) const;

    std::vector<ScreenConfig> screens_;
    ShownWindowsLink windowServer_;
    std::vector<std::shared_ptr<SimWindow>> windows_;
    std::vector<SimWindow*> order_;  // on screen, front first; the front one is key
    int nextNumber_ = 1;
};

}  // namespace tuckly::sim
