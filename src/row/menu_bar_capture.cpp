#include "row/menu_bar_capture.h"

#include <cmath>
#include <limits>
#include <utility>

#include "row/glyph_slicer.h"

namespace tuckly {

namespace {

struct CaptureTarget {
    ShareableWindow bar;
    ShareableDisplay display;
    double scale = 1;
};

bool isMenuBarWindow(const ShareableWindow& window) {
    return window.title && *window.title == kMenuBarWindowTitle &&
           window.frame.height < kMenuBarWindowMaxHeight;
}

bool sharesOrigin(const Rect& a, const Rect& b) {
    return std::abs(a.minX() - b.minX()) < 1 && std::abs(a.minY() - b.minY()) < 1;
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// The first screen, in list order, whose origin a menu-bar window shares (within a point), with
// the shareable display at that origin.
std::optional<CaptureTarget> chooseTarget(const ShareableContent& content,
                                          const std::vector<ScreenDescriptor>& screens) {
    std::vector<const ShareableWindow*> bars;
    for (const ShareableWindow& window : content.windows) {
        if (isMenuBarWindow(window))
            bars.push_back(&window);
    }
    for (const ScreenDescriptor& screen : screens) {
        for (const ShareableWindow* bar : bars) {
            if (!sharesOrigin(bar->frame, screen.frame))
                continue;
            for (const ShareableDisplay& display : content.displays) {
                if (sharesOrigin(display.frame, bar->frame))
                    return CaptureTarget{*bar, display, screen.scale};
            }
        }
    }
    return std::nullopt;
}

// The menu-bar window and the status items over it: the item pictures are drawn in windows of
// their own apps, so the "Menubar" window alone would be an empty bar.
DisplayFilter barFilter(const ShareableContent& content, const CaptureTarget& target) {
    DisplayFilter filter{target.display, {target.bar}};
    for (const ShareableWindow& window : content.windows) {
        if (window.windowLayer == kStatusWindowLevel && overlaps(window.frame, target.bar.frame))
            filter.includedWindows.push_back(window);
    }
    return filter;
}

// Points times scale, truncated to whole pixels; none for a size no bitmap can have.
std::optional<int> pixels(double points, double scale) {
    const double value = std::trunc(points * scale);
    if (!(value >= 0 && value <= double(std::numeric_limits<int>::max())))
        return std::nullopt;
    return static_cast<int>(value);
}

void logError(SystemLog& log, const PlatformError& error) {
    log.log(kCaptureFailedPrefix + error.localizedDescription);
}

}  // namespace

ScreenDescriptor screenDescriptor(const Screen& screen, double mainHeight) {
    return ScreenDescriptor{screen.backingScaleFactor, toTopLeft(screen.frame, mainHeight)};
}

void captureGlyphs(const CaptureServices& services, std::vector<BarApp> apps,
                   const std::optional<Screen>& toggleScreen, ShotMapHandler completion,
                   bool logFailure) {
    if (!services.access.preflight() || apps.empty()) {
        completion(ShotMap{});
        return;
    }

    const std::vector<Screen> screens = services.screens.screens();
    const double mainHeight = screens.empty() ? 0 : screens.front().frame.height;
    const double primaryWidth = screens.empty() ? 0 : screens.front().frame.width;
    std::vector<ScreenDescriptor> descriptors;
    if (toggleScreen)
        descriptors.push_back(screenDescriptor(*toggleScreen, mainHeight));
    for (const Screen& screen : screens)
        descriptors.push_back(screenDescriptor(screen, mainHeight));

    services.dispatch.postBackground([services, descriptors = std::move(descriptors),
                                      apps = std::move(apps), primaryWidth, logFailure,
                                      completion = std::move(completion)]() mutable {
        ShotMap shots = captureMenuBar(services.capture, services.log, descriptors, apps,
                                       primaryWidth, logFailure);
        services.dispatch.postMain(
            [completion = std::move(completion), shots = std::move(shots)]() mutable {
                completion(std::move(shots));
            });
    });
}

ShotMap captureMenuBar(ScreenCapture& capture, SystemLog& log,
                       const std::vector<ScreenDescriptor>& screens,
                       const std::vector<BarApp>& apps, double primaryWidth, bool logFailure) {
    auto content = capture.shareableContent(/*excludingDesktopWindows=*/false,
                                            /*onScreenWindowsOnly=*/true);
    if (auto* error = std::get_if<PlatformError>(&content)) {
        if (logFailure)
            logError(log, *error);
        return {};
    }
    const ShareableContent& shareable = std::get<ShareableContent>(content);
    const std::optional<CaptureTarget> target = chooseTarget(shareable, screens);
    if (!target)
        return {};

    const Rect& frame = target->bar.frame;
    const std::optional<int> width = pixels(frame.width, target->scale);
    const std::optional<int> height = pixels(frame.height, target->scale);
    if (!width || !height)
        return {};
    const Rect& display = target->display.frame;
    const Rect area{frame.x - display.x, frame.y - display.y, frame.width, frame.height};
    const StreamConfiguration configuration{*width, *height, /*showsCursor=*/false, area};
    auto image = capture.captureImage(barFilter(shareable, *target), configuration);
    if (auto* error = std::get_if<PlatformError>(&image)) {
        if (logFailure)
            logError(log, *error);
        return {};
    }
    return sliceGlyphs(std::get<Bitmap>(image), frame, target->scale, primaryWidth, apps);
}

}  // namespace tuckly
