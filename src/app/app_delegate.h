#pragma once

// The application delegate: builds the status controller when launching has finished, wires it
// to the windows and the uninstaller, and gives back the menu bar at quit.

#include <memory>

#include "platform/application.h"

namespace tuckly {

struct Platform;
class StatusController;
class WindowPresenter;

class AppDelegate : public ApplicationDelegate {
  public:
    explicit AppDelegate(Platform& platform);
    ~AppDelegate() override;

    // The launch sequence.
    void applicationDidFinishLaunching() override;
    // Gives back the restriction, so every hidden item comes back.
    void applicationWillTerminate() override;
    // Closing the Settings or Welcome window never quits the app.
    bool applicationShouldTerminateAfterLastWindowClosed() override { return false; }

    // None until launching has finished.
    const std::shared_ptr<StatusController>& status() const { return status_; }
    // The owner of the Settings and Welcome windows, made with the delegate.
    const std::shared_ptr<WindowPresenter>& windows() const { return windows_; }

  private:
    // Hooks for the window presenter and the uninstaller, at their place in the launch
    // sequence.
    void wireWindowCallbacks(StatusController& controller);
    void wireUninstall(const std::shared_ptr<StatusController>& controller);
    void applyFirstRunRule();
    void startShortcuts(const std::shared_ptr<StatusController>& controller);

    Platform& platform_;
    std::shared_ptr<StatusController> status_;
    std::shared_ptr<WindowPresenter> windows_;
};

}  // namespace tuckly
