#pragma once

// The Screen Recording permission: preflight reads it; request records that the app asked,
// shows the system's prompt when macOS would (see permission_prompts.h) and answers the
// permission as it stands: an answer to the prompt counts from the app's next check.

#include "platform/screen_capture_access.h"
#include "sim/model/desktop.h"

namespace tuckly::sim {

class SimScreenCaptureAccess final : public ScreenCaptureAccess {
  public:
    explicit SimScreenCaptureAccess(Desktop& desktop) : desktop_(desktop) {}

    bool preflight() override { return desktop_.permissions().screenRecording; }
    bool request() override {
        desktop_.recordScreenCaptureRequest();
        const bool granted = desktop_.permissions().screenRecording;
        if (!granted)
            desktop_.permissionPrompts().request(SimPermission::screenCapture, kTucklyProcessName,
                                                 desktop_.now());
        return granted;
    }

  private:
    Desktop& desktop_;
};

}  // namespace tuckly::sim
