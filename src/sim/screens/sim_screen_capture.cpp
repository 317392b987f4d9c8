#include "sim/screens/sim_screen_capture.h"

#include <algorithm>

#include "sim/model/desktop.h"
#include "sim/screens/menu_bar_renderer.h"
#include "sim/screens/window_server.h"

namespace tuckly::sim {

namespace {

// The SCWindow a shareable-content answer hands out: the window it stands for, and the capture
// service that made it.
class SimWindowHandle final : public ShareableWindowHandle {
  public:
    SimWindowHandle(const SimScreenCapture& maker, std::uint32_t window)
        : madeBy(&maker), windowID(window) {}
    const SimScreenCapture* madeBy;
    std::uint32_t windowID;
};

Bitmap plainSurface(int width, int height) {
    Bitmap bitmap(width, height);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), std::uint8_t(255));
    return bitmap;
}

}  // namespace

std::variant<ShareableContent, PlatformError> SimScreenCapture::shareableContent(
    bool /*excludingDesktopWindows: the simulated desktop has no desktop windows*/,
    bool /*onScreenWindowsOnly: every simulated window is on screen*/) {
    requester_.count(Activity::shareableContentRequest);
    if (!desktop_.permissions().screenRecording)
        return PlatformError{kCaptureDeclinedText};
    ShareableContent content;
    for (const ServerWindow& window : onScreenWindows(desktop_))
        content.windows.push_back(
            ShareableWindow{window.id, window.name, window.bounds, true,
                            std::make_shared<const SimWindowHandle>(*this, window.id)});
    return content;
}

std::variant<Bitmap, PlatformError> SimScreenCapture::captureImage(
    const ContentFilter& filter, const StreamConfiguration& configuration) {
    requester_.count(Activity::capture);
    desktop_.recordWindowCapture();
    const FaultConfig faults = desktop_.faults();
    if (faults.captureDelaySeconds > 0)
        desktop_.runLoop().sleepFor(seconds(faults.captureDelaySeconds));
    if (!desktop_.permissions().screenRecording)
        return PlatformError{kCaptureDeclinedText};
    // The filter holds the SCWindow object, so only a window this service handed out can be
    // captured, and it is the object, not the fields beside it, that names the window.
    const auto* handle =
        dynamic_cast<const SimWindowHandle*>(filter.desktopIndependentWindow.handle.get());
    if (!handle || handle->madeBy != this)
        return PlatformError{kInvalidFilterText};
    if (faults.captureFails)
        return PlatformError{kCaptureFailedText};
    if (configuration.width <= 0 || configuration.height <= 0 ||
        static_cast<long long>(configuration.width) * configuration.height > kLargestBarPixels)
        return PlatformError{kInvalidSizeText};

    const std::vector<ServerWindow> windows = onScreenWindows(desktop_);
    auto window = std::find_if(windows.begin(), windows.end(), [&](const ServerWindow& candidate) {
        return candidate.id == handle->windowID;
    });
    if (window == windows.end())
        return PlatformError{kWindowGoneText};
    if (window->kind != ServerWindowKind::menuBar)
        return plainSurface(configuration.width, configuration.height);
    return renderMenuBar(menuBarScene(desktop_, std::size_t(window->screen)), configuration.width,
                         configuration.height);
}

}  // namespace tuckly::sim
