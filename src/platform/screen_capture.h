#pragma once

// Taking pictures of windows (ScreenCaptureKit): the shareable on-screen windows and displays,
// and a bitmap of what a content filter names. The calls block until the system's completion
// handler has answered, or until kScreenCaptureAnswerTimeout has passed, so they are made from
// background work only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/bitmap.h"
#include "platform/error.h"
#include "platform/geometry.h"
#include "platform/time.h"

namespace tuckly {

// The SCWindow or SCDisplay object a shareable-content answer handed out. Opaque and owned by
// the backend: only the backend that made it knows what it stands for.
class ShareableObjectHandle {
  public:
    virtual ~ShareableObjectHandle() = default;
};

// SCWindow: the fields the app reads, and the object itself, which a content filter needs.
struct ShareableWindow {
    std::uint32_t windowID = 0;
    std::optional<std::string> title;  // none when the window has no title
    Rect frame;                        // top-left global points
    bool isOnScreen = true;
    // The SCWindow the fields were read from; none for a window made up by the caller.
    std::shared_ptr<const ShareableObjectHandle> handle;
    int windowLayer = 0;  // the window level (kCGStatusWindowLevel for status items)
    friend bool operator==(const ShareableWindow&, const ShareableWindow&) = default;
};

// SCDisplay: its frame, and the object itself, which a display filter needs.
struct ShareableDisplay {
    std::uint32_t displayID = 0;
    Rect frame;  // top-left global points
    std::shared_ptr<const ShareableObjectHandle> handle;
    friend bool operator==(const ShareableDisplay&, const ShareableDisplay&) = default;
};

// SCShareableContent: its windows and displays in the order the system delivers them.
struct ShareableContent {
    std::vector<ShareableWindow> windows;
    std::vector<ShareableDisplay> displays;
};

// SCContentFilter initWithDesktopIndependentWindow:: the one window, without anything else.
struct DesktopIndependentWindowFilter {
    ShareableWindow window;
};

// SCContentFilter initWithDisplay:includingWindows:: the named windows of the display
// composited as the display shows them, and nothing else of it (no other window, no wallpaper).
struct DisplayFilter {
    ShareableDisplay display;
    std::vector<ShareableWindow> includedWindows;
};

// The system takes the SCWindow and SCDisplay objects, not their fields: every window and display
// of a filter must carry the handle of a shareable-content answer (a copy keeps it).
using ContentFilter = std::variant<DesktopIndependentWindowFilter, DisplayFilter>;

// SCStreamConfiguration: the output size in pixels (the captured area is scaled to fill it),
// whether the pointer is drawn, and, for a display filter, the area of the display captured
// (sourceRect, in points from the display's top-left corner; none: the whole display).
struct StreamConfiguration {
    int width = 0;
    int height = 0;
    bool showsCursor = true;
    std::optional<Rect> sourceRect;
};

// A size the system can deliver at all; both backends refuse any other before asking.
inline bool hasOutputSize(const StreamConfiguration& configuration) {
    return configuration.width > 0 && configuration.height > 0;
}

// The longest either call waits for the system's completion handler: ScreenCaptureKit does not
// promise to call it at all, and a picture cycle that never ends would never start another.
inline constexpr Duration kScreenCaptureAnswerTimeout = seconds(5);

// The errors a backend reports itself, where the system gave no answer to pass on. Shared so
// that the simulator and the Mac say the same thing for the same failure.
namespace screen_capture_error {
inline constexpr const char* timedOut = "The system did not answer the capture in time.";
inline constexpr const char* noContent = "The system delivered no shareable content.";
inline constexpr const char* invalidFilter =
    "The content filter names a window or display the shareable content did not hand out.";
inline constexpr const char* invalidSize = "The stream configuration's size is not valid.";
inline constexpr const char* noImage = "The capture delivered no image.";
}  // namespace screen_capture_error

class ScreenCapture {
  public:
    virtual ~ScreenCapture() = default;

    // getShareableContentExcludingDesktopWindows:onScreenWindowsOnly:completionHandler:,
    // waiting for the handler; screen_capture_error::timedOut once kScreenCaptureAnswerTimeout
    // has passed without an answer. Background threads only.
    virtual std::variant<ShareableContent, PlatformError> shareableContent(
        bool excludingDesktopWindows, bool onScreenWindowsOnly) = 0;

    // SCScreenshotManager captureImageWithFilter:configuration:completionHandler:, waiting for
    // the handler: a bitmap of exactly the configured size (the delivered image drawn into that
    // size), or the system's error (also for a filter whose window or display has no handle, or
    // one of another answer's maker). screen_capture_error::timedOut once
    // kScreenCaptureAnswerTimeout has passed without an answer; an answer that comes later is
    // dropped, its image released. Background threads only.
    //
    // The bitmap is the CGImage drawn once into a device-RGB bitmap context with premultiplied
    // alpha, bytes in R, G, B, A order (see bitmap.h). It is never a raw copy of the image's
    // own bytes: captures usually come as BGRA, and copied as they are, red and blue would
    // trade places in everything that reads colours (the brightness rule of the slicer).
    virtual std::variant<Bitmap, PlatformError> captureImage(
        const ContentFilter& filter, const StreamConfiguration& configuration) = 0;
};

}  // namespace tuckly
