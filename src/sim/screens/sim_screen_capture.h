#pragma once

// ScreenCaptureKit on the simulated Mac. The shareable windows are the window server's list and
// the displays are the screens, each with a handle standing for its SCWindow or SCDisplay
// object; a capture takes only a filter whose window and display carry handles this service
// made, and draws exactly the windows those handles name (whatever the fields beside them say)
// to real pixels at the requested size. A "Menubar" window is the bar's background and a status
// item's window its picture, so the "Menubar" window alone is an empty bar; any other window
// captured alone is a plain surface. Both calls need the Screen Recording permission. Faults:
// captureFails answers every capture with an error, captureDelaySeconds makes it answer late
// (simulated latency on the calling background work), captureNeverAnswers never calls the
// capture's handler, so the capture gives up after kScreenCaptureAnswerTimeout as the port
// promises. Each request is counted for the process that asks, answered or not.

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
inline constexpr const char* kDisplayGoneText = "The display is no longer available.";

}  // namespace tuckly::sim
