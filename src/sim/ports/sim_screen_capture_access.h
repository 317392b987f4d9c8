#pragma once

// The Screen Recording permission: preflight reads it; request records that the app asked (the
// system's prompt) and answers the permission as it stands.

#include "platform/screen_capture_access.h"
#include "sim/model/desktop.h"

namespace tuckly::sim {

class SimScreenCaptureAccess final : public ScreenCaptureAccess {
  public:
    explicit SimScreenCaptureAccess(Desktop& desktop) : desktop_(desktop) {}

    bool preflight() override { return desktop_.permissions().screenRecording; }
    bool request() override {
        desktop_.recordScreenCaptureRequest();
        return desktop_.permissions().screenRecording;
    }

  private:
    Desktop& desktop_;
};

}  // namespace tuckly::sim
