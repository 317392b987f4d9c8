#pragma once

// Application over NSApplication, with an NSApplicationDelegate that forwards the three
// delegate calls to the core's ApplicationDelegate.
//
// run never returns on macOS: terminate: calls applicationWillTerminate: and then ends the
// process itself.

#include <memory>

#include "platform/application.h"

namespace tuckly::mac {

class MacApplication final : public Application {
  public:
    MacApplication();
    ~MacApplication() override;
    MacApplication(const MacApplication&) = delete;
    MacApplication& operator=(const MacApplication&) = delete;

    void setDelegate(ApplicationDelegate* delegate) override;
    void run() override;
    void terminate() override;
    void activateIgnoringOtherApps() override;
    std::optional<Event> currentEvent() const override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tuckly::mac
