#pragma once

// ScreenCaptureKit on the simulated Mac. The shareable windows are the window server's list,
// each with a handle standing for its SCWindow object; a capture takes only a filter whose
// window carries a handle this service made, and draws the window that handle names (whatever
// the fields beside it say) to real pixels at the requested size: a "Menubar" window
// through the menu-bar renderer, any other window as a plain surface. Both need the Screen
// Recording permission. Faults: captureFails answers every capture with an error,
// captureDelaySeconds makes it answer late (simulated latency on the calling background work).
// Each request is counted for the process that asks, answered or not.

#include "platform/screen_capture.h"
#include "sim/model/activity_counters.h"

namespace tuckly::sim {

class Desktop;

class SimScreenCapture final : public ScreenCapture {
  public:
    SimScreenCapture(Desktop& desktop, ProcessActivity& requester)
        : desktop_(desktop), requester_(requester) {}

    std::variant<ShareableContent, PlatformError> shareableContent(
        bool excludingDesktopWindows, bool onScreenWindowsOnly) override;
    std::variant<Bitmap, PlatformError> captureImage(
        const ContentFilter& filter, const StreamConfiguration& configuration) override;

  private:
    Desktop& desktop_;
    ProcessActivity& requester_;
};

// The errors' localized descriptions.
inline constexpr const char* kCaptureDeclinedText =
    "The user declined TCCs for application, window, display capture";
inline constexpr const char* kCaptureFailedText = "The capture could not be completed.";
inline constexpr const char* kWindowGoneText = "The window is no longer available.";
inline constexpr const char* kInvalidFilterText =
    "The content filter's window is not a window of the shareable content.";
inline constexpr const char* kInvalidSizeText = "The stream configuration's size is not valid.";

}  // namespace tuckly::sim
