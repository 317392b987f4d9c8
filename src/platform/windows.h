#pragma once

// Ordinary windows (NSWindow) that host a view described by the core: a view controller whose
// root view is the core's view model, drawn by the backend (the declarative view framework on
// macOS, the simulator's page on Linux).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tuckly {

// NSWindowStyleMask raw values used here.
namespace window_style {
inline constexpr std::uint64_t titled = 1u << 0;
inline constexpr std::uint64_t closable = 1u << 1;
inline constexpr std::uint64_t miniaturizable = 1u << 2;
inline constexpr std::uint64_t resizable = 1u << 3;
}  // namespace window_style

// The root view a window hosts. The backend knows the concrete view models it can draw; it
// draws a model when the model is installed and again each time the model says its state
// changed, never on a schedule of its own.
class HostedView {
  public:
    virtual ~HostedView() = default;
    // The view came on screen (the framework's appearance handler): each time its window is
    // ordered in after having been off screen. Main thread.
    virtual void viewDidAppear() {}
    // The view went off screen (viewDidDisappear): its window was closed or ordered out.
    virtual void viewDidDisappear() {}
    // A key press while the view's window is key (keyDown:): keyCode a virtual key code,
    // modifierFlags the event's. True when the view took it; the rest goes up the responder
    // chain, to nobody here. Main thread.
    virtual bool keyDown(std::uint16_t /*keyCode*/, std::uint64_t /*modifierFlags*/) {
        return false;
    }

    // The host's one handler for "the state changed: draw me again" (a later call replaces
    // it; an empty one clears it). Main thread; the handler runs on the main thread.
    void setOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }

  protected:
    // Every model calls this after each change of what its page shows.
    void notifyChanged() const {
        // A copy: the handler may replace itself while it runs.
        if (const auto handler = onChange_)
            handler();
    }

  private:
    std::function<void()> onChange_;
};

class Window {
  public:
    virtual ~Window() = default;
    virtual void setTitle(const std::string& title) = 0;
    virtual void setStyleMask(std::uint64_t styleMask) = 0;
    virtual void setReleasedWhenClosed(bool released) = 0;
    // center: on the screen, at the size the hosted view gives the window.
    virtual void center() = 0;
    // makeKeyAndOrderFront:.
    virtual void makeKeyAndOrderFront() = 0;
    // close: orders the window out (a window not released when closed stays usable).
    virtual void close() = 0;
    virtual bool isVisible() const = 0;
};

class Windows {
  public:
    virtual ~Windows() = default;
    // NSWindow windowWithContentViewController: with a view controller hosting view as its root
    // view. The window is not on screen yet. Main thread.
    virtual std::shared_ptr<Window> windowWithContentView(std::shared_ptr<HostedView> view) = 0;
};

}  // namespace tuckly
