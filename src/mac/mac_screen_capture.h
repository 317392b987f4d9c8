#pragma once

// Window pictures through ScreenCaptureKit. Each call waits on the calling background thread
// for the system's completion handler.

#include "platform/screen_capture.h"

namespace tuckly::mac {

class MacScreenCapture final : public ScreenCapture {
  public:
    std::variant<ShareableContent, PlatformError> shareableContent(
        bool excludingDesktopWindows, bool onScreenWindowsOnly) override;
    std::variant<Bitmap, PlatformError> captureImage(
        const ContentFilter& filter, const StreamConfiguration& configuration) override;
};

}  // namespace tuckly::mac
