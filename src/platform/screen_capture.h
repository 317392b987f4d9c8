#pragma once

// Taking pictures of windows (ScreenCaptureKit): the shareable on-screen windows, and one
// window captured alone as a bitmap. The calls block until the system's completion handler
// has answered, so they are made from background work only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/bitmap.h"
#include "platform/error.h"
#include "platform/geometry.h"

namespace tuckly {

// The SCWindow object the shareable-content answer handed out; opaque, the backend's.
class ShareableWindowHandle {
  public:
    virtual ~ShareableWindowHandle() = default;
};

// SCWindow.
struct ShareableWindow {
    std::uint32_t windowID = 0;
    std::optional<std::string> title;  // none when the window has no title
    Rect frame;                        // top-left global points
    bool isOnScreen = true;
    std::shared_ptr<const ShareableWindowHandle> handle;
    friend bool operator==(const ShareableWindow&, const ShareableWindow&) = default;
};

// SCShareableContent: its windows in the order the system delivers them.
struct ShareableContent {
    std::vector<ShareableWindow> windows;
};

// SCContentFilter initWithDesktopIndependentWindow:: the one window, without anything else.
struct ContentFilter {
    ShareableWindow desktopIndependentWindow;
};

// SCStreamConfiguration: the output size in pixels (the window is scaled to fill it) and
// whether the pointer is drawn.
struct StreamConfiguration {
    int width = 0;
    int height = 0;
    bool showsCursor = true;
};

class ScreenCapture {
  public:
    virtual ~ScreenCapture() = default;

    // getShareableContentExcludingDesktopWindows:onScreenWindowsOnly:completionHandler:,
    // waiting for the handler. Background threads only.
    virtual std::variant<ShareableContent, PlatformError> shareableContent(
        bool excludingDesktopWindows, bool onScreenWindowsOnly) = 0;

    // SCScreenshotManager captureImageWithFilter:configuration:completionHandler:, waiting for
    // the handler: a bitmap of exactly the configured size, or the system's error. Background
    // threads only.
    virtual std::variant<Bitmap, PlatformError> captureImage(
        const ContentFilter& filter, const StreamConfiguration& configuration) = 0;
};

}  // namespace tuckly
