#include "app/window_presenter.h"

#include "platform/platform.h"
#include "settings/settings.h"
#include "status/bar_watch.h"

namespace tuckly {

WindowPresenter::WindowPresenter(Platform& platform, MenuBarAccess menuBarAccess)
    : platform_(platform), menuBarAccess_(std::move(menuBarAccess)) {
    // An open Settings window lists what is on the bar now, without "Refresh list". The
    // presenter lives until the process exits and the token goes with it.
    barObservation_ = platform_.notificationCenter.addObserver(
        kMenuBarDidChange, [this](const void*) { settingsMenuBarChanged(); });
}

void WindowPresenter::settingsMenuBarChanged() {
    // A closed window is listed afresh when it appears again.
    if (settingsWindow_ && settingsWindow_->isVisible())
        settingsView_->refreshList();
}

void WindowPresenter::showSettings() {
    const std::string title = platform_.localization.localizedString(kSettingsTitle);
    if (!settingsWindow_) {
        // The view reads its initial state now, as it is installed in its window; a window
        // shown again keeps the view and the state it had.
        settingsView_ = SettingsView::create(platform_, Settings::shared(platform_), menuBarAccess_,
                                             onUninstall);
        settingsWindow_ = makeWindow(settingsView_, title);
    }
    bringToFront(*settingsWindow_);
}

void WindowPresenter::showWelcome() {
    const std::string title = platform_.localization.localizedString(kWelcomeTitle);
    if (!welcomeWindow_) {
        welcomeWindow_ = makeWindow(
            std::make_shared<WelcomeContent>(WelcomeView::make(platform_.localization)), title);
    }
    bringToFront(*welcomeWindow_);
    Settings::shared(platform_)->defaults().setBool(true, settings_key::kDidShowWelcome);
}

std::shared_ptr<Window> WindowPresenter::makeWindow(std::shared_ptr<HostedView> view,
                                                    const std::string& title) {
    std::shared_ptr<Window> window = platform_.windows.windowWithContentView(std::move(view));
    window->setTitle(title);
    window->setStyleMask(kWindowStyle);
    // Closing only orders the window out, so the same window comes back on the next request.
    window->setReleasedWhenClosed(false);
    window->center();
    return window;
}

// The app is a menu-bar agent: without activating itself its window would open behind others.
void WindowPresenter::bringToFront(Window& window) {
    platform_.application.activateIgnoringOtherApps();
    window.makeKeyAndOrderFront();
}

}  // namespace tuckly
