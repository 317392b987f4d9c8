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

// The SCWindow object a shareable-content answer handed out. Opaque and owned by the backend:
// only the backend that made it knows what it stands for.
class ShareableWindowHandle {
  public:
    virtual ~ShareableWindowHandle() = default;
};

// SCWindow: the fields the app reads, and the object itself, which a content filter needs.
struct ShareableWindow {
    std::uint32_t windowID = 0;
    std::optional<std::string> title;  // none when the window has no title
    Rect frame;                        // top-left global points
    bool isOnScreen = true;
    // The SCWindow the fields were read from; none for a window made up by the caller.
    std::shared_ptr<const ShareableWindowHandle> handle;
    friend bool operator==(const ShareableWindow&, const ShareableWindow&) = default;
};

// SCShareableContent: its windows in the order the system delivers them.
struct ShareableContent {
    std::vector<ShareableWindow> windows;
};

// SCContentFilter initWithDesktopIndependentWindow:: the one window, without anything else. The
// system takes the SCWindow object, not its fields: the window must carry the handle of a
// shareable-content answer (a copy of that ShareableWindow keeps it).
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
    // the handler: a bitmap of exactly the configured size (the delivered image drawn into that
    // size), or the system's error (also for a filter whose window has no handle, or one of
    // another answer's maker). Background threads only.
    //
    // The bitmap is the CGImage drawn once into a device-RGB bitmap context with premultiplied
    // alpha, bytes in R, G, B, A order (see bitmap.h). It is never a raw copy of the image's
    // own bytes: captures usually come as BGRA, and copied as they are, red and blue would
    // trade places in everything that reads colours (the brightness rule of the slicer).
    virtual std::variant<Bitmap, PlatformError> captureImage(
        const ContentFilter& filter, const StreamConfiguration& configuration) = 0;
};

}  // namespace tuckly
