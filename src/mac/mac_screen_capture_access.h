#pragma once

// The Screen Recording permission through Core Graphics.

#include "platform/screen_capture_access.h"

namespace tuckly::mac {

class MacScreenCaptureAccess final : public ScreenCaptureAccess {
  public:
    bool preflight() override;
    bool request() override;
};

}  // namespace tuckly::mac
