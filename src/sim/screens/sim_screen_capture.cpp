#include "sim/screens/sim_screen_capture.h"

#include <algorithm>

#include "sim/model/desktop.h"
#include "sim/screens/menu_bar_renderer.h"
#include "sim/screens/window_server.h"

namespace tuckly::sim {

namespace {

// The SCWindow or SCDisplay a shareable-content answer hands out: the window or screen it
// stands for, and the capture service that made it.
class SimObjectHandle final : public ShareableObjectHandle {
  public:
    SimObjectHandle(const SimScreenCapture& maker, std::uint32_t object)
        : madeBy(&maker), id(object) {}
    const SimScreenCapture* madeBy;
    std::uint32_t id;  // the window's number, or the screen's index
};

// The object a handle of this service stands for; none for a handle made elsewhere.
std::optional<std::uint32_t> madeHere(const SimScreenCapture& service,
                                      const std::shared_ptr<const ShareableObjectHandle>& handle) {
    const auto* object = dynamic_cast<const SimObjectHandle*>(handle.get());
    if (!object || object->madeBy != &service)
        return std::nullopt;
    return object->id;
}

Bitmap plainSurface(int width, int height) {
    Bitmap bitmap(width, height);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), std::uint8_t(255));
    return bitmap;
}

const ServerWindow* findWindow(const std::vector<ServerWindow>& windows, std::uint32_t id) {
    auto found = std::find_if(windows.begin(), windows.end(),
                              [id](const ServerWindow& window) { return window.id == id; });
    return found == windows.end() ? nullptr : &*found;
}

// A window captured alone: the "Menubar" window is the bar without a single item (the items
// are windows of their own apps), a status item's window is its picture, any other window a
// plain surface.
Bitmap drawAlone(const Desktop& desktop, const ServerWindow& window,
                 const StreamConfiguration& configuration) {
    MenuBarScene scene;
    scene.bar = window.bounds;
    if (window.kind == ServerWindowKind::statusItem && window.barItem) {
        scene.background = false;
        scene.items.push_back(sceneItem(desktop, *window.barItem));
    } else if (window.kind != ServerWindowKind::menuBar) {
        return plainSurface(configuration.width, configuration.height);
    }
    return renderMenuBar(scene, configuration.width, configuration.height);
}

// The named windows of one screen composited over its area (the configuration's source rect,
// or the whole screen). Only the bar and its items are drawn: the windows a menu-bar capture
// names.
Bitmap drawDisplay(const Desktop& desktop, std::size_t screen,
                   const std::vector<const ServerWindow*>& included,
                   const StreamConfiguration& configuration) {
    const Rect display = topLeftFrame(desktop.screens(), screen);
    const Rect area = configuration.sourceRect.value_or(Rect{0, 0, display.width, display.height});
    MenuBarScene scene;
    scene.bar = Rect{display.x + area.x, display.y + area.y, area.width, area.height};
    scene.background = false;
    for (const ServerWindow* window : included) {
        if (window->screen != int(screen))
            continue;
        if (window->kind == ServerWindowKind::menuBar)
            scene.background = true;
        else if (window->kind == ServerWindowKind::statusItem && window->barItem)
            scene.items.push_back(sceneItem(desktop, *window->barItem));
    }
    return renderMenuBar(scene, configuration.width, configuration.height);
}

}  // namespace

std::variant<ShareableContent, PlatformError> SimScreenCapture::shareableContent(
    bool /*excludingDesktopWindows: the simulated desktop has no desktop windows*/,
    bool /*onScreenWindowsOnly: every simulated window is on screen*/) {
    requester_.count(Activity::shareableContentRequest);
    if (!desktop_.permissions().screenRecording)
        return PlatformError{kCaptureDeclinedText};
    ShareableContent content;
    for (const ServerWindow& window : onScreenWindows(desktop_)) {
        ShareableWindow shared{window.id, window.name, window.bounds, true,
                               std::make_shared<const SimObjectHandle>(*this, window.id)};
        shared.windowLayer = window.layer;
        content.windows.push_back(std::move(shared));
    }
    const std::vector<ScreenConfig>& screens = desktop_.screens();
    for (std::size_t s = 0; s < screens.size(); ++s)
        content.displays.push_back(
            ShareableDisplay{std::uint32_t(s + 1), topLeftFrame(screens, s),
                             std::make_shared<const SimObjectHandle>(*this, std::uint32_t(s))});
    return content;
}

std::variant<Bitmap, PlatformError> SimScreenCapture::captureImage(
    const ContentFilter& filter, const StreamConfiguration& configuration) {
    requester_.count(Activity::capture);
    desktop_.recordWindowCapture();
    const FaultConfig faults = desktop_.faults();
    if (faults.captureNeverAnswers) {
        // The port's wait gives up where the Mac adapter's does.
        desktop_.runLoop().sleepFor(kScreenCaptureAnswerTimeout);
        return PlatformError{screen_capture_error::timedOut};
    }
    if (faults.captureDelaySeconds > 0)
        desktop_.runLoop().sleepFor(seconds(faults.captureDelaySeconds));
    if (!desktop_.permissions().screenRecording)
        return PlatformError{kCaptureDeclinedText};

    // The filter holds the SCWindow and SCDisplay objects, so only what this service handed out
    // can be captured, and it is the object, not the fields beside it, that names the window.
    std::vector<std::uint32_t> windowIDs;
    std::optional<std::uint32_t> screen;
    if (const auto* alone = std::get_if<DesktopIndependentWindowFilter>(&filter)) {
        if (auto id = madeHere(*this, alone->window.handle))
            windowIDs.push_back(*id);
        else
            return PlatformError{screen_capture_error::invalidFilter};
    } else {
        const auto& display = std::get<DisplayFilter>(filter);
        screen = madeHere(*this, display.display.handle);
        if (!screen)
            return PlatformError{screen_capture_error::invalidFilter};
        for (const ShareableWindow& window : display.includedWindows) {
            if (auto id = madeHere(*this, window.handle))
                windowIDs.push_back(*id);
            else
                return PlatformError{screen_capture_error::invalidFilter};
        }
    }
    if (faults.captureFails)
        return PlatformError{kCaptureFailedText};
    if (!hasOutputSize(configuration) ||
        static_cast<long long>(configuration.width) * configuration.height > kLargestBarPixels)
        return PlatformError{screen_capture_error::invalidSize};

    const std::vector<ServerWindow> windows = onScreenWindows(desktop_);
    if (!screen) {
        const ServerWindow* window = findWindow(windows, windowIDs.front());
        if (!window)
            return PlatformError{kWindowGoneText};
        return drawAlone(desktop_, *window, configuration);
    }
    if (*screen >= desktop_.screens().size())
        return PlatformError{kDisplayGoneText};
    // A window that has left the screen since the answer is simply not drawn, as on a display.
    std::vector<const ServerWindow*> included;
    for (std::uint32_t id : windowIDs) {
        if (const ServerWindow* window = findWindow(windows, id))
            included.push_back(window);
    }
    return drawDisplay(desktop_, *screen, included, configuration);
}

}  // namespace tuckly::sim
