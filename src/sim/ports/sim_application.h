#pragma once

// NSApplication of one process: run delivers the run loop's work until terminate (calling the
// delegate's applicationDidFinishLaunching first); terminate asks the delegate's
// applicationWillTerminate and then ends the process (onTerminate: its work stops and the
// system takes back what it showed and held). Unlike on macOS, run then returns, so the
// simulator can unwind; by then the process is gone as far as anyone can see.

#include <functional>
#include <optional>

#include "platform/application.h"
#include "sim/model/desktop.h"

namespace tuckly::sim {

class SimApplication final : public Application {
  public:
    // onTerminate runs once, after the delegate's applicationWillTerminate: the process's exit.
    SimApplication(Desktop& desktop, std::function<void()> onTerminate);

    void setDelegate(ApplicationDelegate* delegate) override { delegate_ = delegate; }
    // Returns after terminate, or under mock time when the run loop runs out of input.
    void run() override;
    void terminate() override;
    void activateIgnoringOtherApps() override { desktop_.recordActivation(); }
    std::optional<Event> currentEvent() const override { return currentEvent_; }

    // The delegate the app set (the application does not own it), for inspection.
    ApplicationDelegate* delegate() const { return delegate_; }

    // The event being dispatched; set by the machine around an action call.
    void setCurrentEvent(std::optional<Event> event) { currentEvent_ = event; }
    bool isTerminated() const { return terminated_; }
    bool isRunning() const { return running_; }

  private:
    Desktop& desktop_;
    std::function<void()> onTerminate_;
    ApplicationDelegate* delegate_ = nullptr;
    std::optional<Event> currentEvent_;
    bool running_ = false;
    bool terminated_ = false;
};

}  // namespace tuckly::sim
