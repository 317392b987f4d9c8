#pragma once

// The owner of the app's two ordinary windows, Settings and Welcome: each is created on first
// request, kept for the rest of the run with its view state, and brought to the front on every
// later request. It also carries the uninstall action to the Settings view, has an open
// Settings window list the bar again when the bar changed (kMenuBarDidChange), and records that
// the Welcome window has been shown, which drives the first-run rule.
//
// Main thread only.

#include <functional>
#include <memory>

#include "platform/observation.h"
#include "platform/windows.h"
#include "settings/settings_view.h"
#include "settings/welcome_view.h"

namespace tuckly {

struct Platform;

// The Welcome page as a window's root view. It has no state and no actions: the page is fixed
// when it is made, so it never reports a change and its host draws it once.
struct WelcomeContent final : HostedView {
    explicit WelcomeContent(WelcomeView welcome) : page(std::move(welcome)) {}
    const WelcomeView page;
};

class WindowPresenter {
  public:
    // Titled and closable, nothing else: no resizing, no miniaturising.
    static constexpr std::uint64_t kWindowStyle = window_style::titled | window_style::closable;
    static constexpr const char* kSettingsTitle = "Tuckly Settings";
    static constexpr const char* kWelcomeTitle = "Welcome to Tuckly";

    // Both windows absent; onUninstall does nothing until the application delegate sets it.
    WindowPresenter(Platform& platform, MenuBarAccess menuBarAccess);

    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // The Settings window, made on the first call with a fresh view; later calls raise it.
    void showSettings();
    // The Welcome window, likewise; every call records "didShowWelcome" (no notification).
    void showWelcome();

    // The action behind the Settings view's uninstall button, read when the view is made.
    std::function<void()> onUninstall = [] {};

    const std::shared_ptr<Window>& settingsWindow() const { return settingsWindow_; }
    const std::shared_ptr<Window>& welcomeWindow() const { return welcomeWindow_; }
    // The view the Settings window hosts; none before the first showSettings.
    const std::shared_ptr<SettingsView>& settingsView() const { return settingsView_; }

  private:
    std::shared_ptr<Window> makeWindow(std::shared_ptr<HostedView> view, const std::string& title);
    void bringToFront(Window& window);
    void settingsMenuBarChanged();

    Platform& platform_;
    MenuBarAccess menuBarAccess_;
    std::shared_ptr<Window> settingsWindow_;
    std::shared_ptr<Window> welcomeWindow_;
    std::shared_ptr<SettingsView> settingsView_;
    std::unique_ptr<ObservationToken> barObservation_;
};

}  // namespace tuckly
