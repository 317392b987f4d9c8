#include "app/app_delegate.h"

#include "app/window_presenter.h"
#include "menubar/menu_bar_scanner.h"
#include "platform/platform.h"
#include "settings/global_shortcuts.h"
#include "settings/settings.h"
#include "status/status_controller.h"
#include "uninstall/uninstaller.h"

namespace tuckly {

namespace {

// What the Settings view uses of the menu-bar discovery: the process's scan queue, the scan
// and the Accessibility permission.
MenuBarAccess menuBarAccess(Platform& platform) {
    return {
        .onScanQueue = [&platform](Task task) { scanQueue(platform)->post(std::move(task)); },
        .scanMenuBar = [&platform] { return scanMenuBar(platform); },
        .isProcessTrusted = [&platform] { return platform.accessibility.isProcessTrusted(); },
        .promptForTrust = [&platform] { platform.accessibility.isProcessTrustedWithPrompt(); },
    };
}

}  // namespace

AppDelegate::AppDelegate(Platform& platform)
    : platform_(platform),
      windows_(std::make_shared<WindowPresenter>(platform, menuBarAccess(platform))) {}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching() {
    auto controller = StatusController::create(platform_);
    wireWindowCallbacks(*controller);
    wireUninstall(controller);
    status_ = controller;
    applyFirstRunRule();
    status_->start();
    startShortcuts(controller);
}

void AppDelegate::applicationWillTerminate() {
    GlobalShortcuts::shared(platform_)->stop();
    if (status_)
        status_->stop();
}

// The hot keys reach the controller weakly; a shortcut the system refuses now is asked for
// again at the next change, when Settings appears, and at the next launch.
void AppDelegate::startShortcuts(const std::shared_ptr<StatusController>& controller) {
    GlobalShortcuts::shared(platform_)->start(weakly(
        controller,
        [](StatusController& status, ShortcutAction action) { status.performShortcut(action); }));
}

// The status menu and the second row reach the windows through the controller; the callbacks
// keep the presenter alive.
void AppDelegate::wireWindowCallbacks(StatusController& controller) {
    controller.onShowSettings = [windows = windows_] { windows->showSettings(); };
    controller.onShowWelcome = [windows = windows_] { windows->showWelcome(); };
}

// The Settings view's "Uninstall…" runs the whole flow; the controller may be gone by then.
void AppDelegate::wireUninstall(const std::shared_ptr<StatusController>& controller) {
    windows_->onUninstall = [weak = std::weak_ptr<StatusController>(controller),
                             &platform = platform_] { uninstall(weak, platform); };
}

// The Welcome window opens by itself until it has been shown once.
void AppDelegate::applyFirstRunRule() {
    if (!Settings::shared(platform_)->defaults().boolForKey(settings_key::kDidShowWelcome))
        windows_->showWelcome();
}

}  // namespace tuckly
