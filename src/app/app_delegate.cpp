#include "app/app_delegate.h"

#include "platform/platform.h"
#include "status/status_controller.h"

namespace tuckly {

AppDelegate::AppDelegate(Platform& platform) : platform_(platform) {}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching() {
    auto controller = StatusController::create(platform_);
    wireWindowCallbacks(*controller);
    wireUninstall(controller);
    status_ = controller;
    applyFirstRunRule();
    status_->start();
}

void AppDelegate::applicationWillTerminate() {
    if (status_)
        status_->stop();
}

// The Settings and Welcome windows come with the window presenter, which the controller's
// onShowSettings and onShowWelcome will point at. Until then they do nothing.
void AppDelegate::wireWindowCallbacks(StatusController& /*controller*/) {}

// The presenter's uninstall action will run the uninstall flow with a weak reference to the
// controller; it comes with the presenter.
void AppDelegate::wireUninstall(const std::shared_ptr<StatusController>& /*controller*/) {}

// The Welcome window on the first run ("didShowWelcome" false) comes with the presenter.
void AppDelegate::applyFirstRunRule() {}

}  // namespace tuckly
