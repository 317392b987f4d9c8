#pragma once

// Photographing the menu bar: the system's "Menubar" window on the toggle's display (or the
// first display that has one) gives the area, which is captured once at that display's pixel
// scale together with the status-level windows over it (every status item is a window of its
// own app, not part of the "Menubar" window), then cut into the per-app item pictures.
// captureGlyphs runs on the main thread and starts the work; captureMenuBar is the work itself, on
// a background task.

#include <functional>
#include <optional>
#include <vector>

#include "menubar/item_model.h"
#include "platform/dispatch.h"
#include "platform/geometry.h"
#include "platform/platform.h"
#include "platform/screen_capture.h"
#include "platform/screen_capture_access.h"
#include "platform/screens.h"
#include "platform/system_log.h"
#include "row/glyph_shot.h"

namespace tuckly {

inline constexpr const char* kMenuBarWindowTitle = "Menubar";
// A window with this title this tall or taller is not a menu bar.
inline constexpr double kMenuBarWindowMaxHeight = 60;
// kCGStatusWindowLevel: the level of every status item's window.
inline constexpr int kStatusWindowLevel = 25;
inline constexpr const char* kCaptureFailedPrefix = "Tuckly: menu bar capture failed: ";

// A display to look for the menu bar on: its scale and its frame in the top-left space of the
// item frames.
struct ScreenDescriptor {
    double scale = 1;
    Rect frame;
    friend bool operator==(const ScreenDescriptor&, const ScreenDescriptor&) = default;
};

// mainHeight: the height of the first screen of the system's list (0 when there is none).
ScreenDescriptor screenDescriptor(const Screen& screen, double mainHeight);

// The services a capture uses; they outlive every capture (the process's ports).
struct CaptureServices {
    ScreenCaptureAccess& access;
    Screens& screens;
    ScreenCapture& capture;
    Dispatch& dispatch;
    SystemLog& log;
};

inline CaptureServices captureServices(Platform& platform) {
    return {platform.screenCaptureAccess, platform.screens, platform.screenCapture,
            platform.dispatch, platform.log};
}

using ShotMapHandler = std::function<void(ShotMap)>;

// Main thread. apps: the capture candidates, cut at their frames; toggleScreen: the display
// that shows the toggle, searched first. completion gets the shot map exactly once, on the
// main thread: at once (before this returns) with the empty map when the Screen Recording
// permission is missing or apps is empty, otherwise when the background capture has ended.
// logFailure: whether an error of the system is written to the log (a caller that retries
// logs once, not on every attempt).
void captureGlyphs(const CaptureServices& services, std::vector<BarApp> apps,
                   const std::optional<Screen>& toggleScreen, ShotMapHandler completion,
                   bool logFailure = true);

// Background. Finds the menu-bar window of the first listed screen that has one, captures its
// area of its display with the status items over it, and slices it. Never fails outward: an
// error of the system is logged and gives the empty map, as does finding no menu-bar window or
// no display under it.
ShotMap captureMenuBar(ScreenCapture& capture, SystemLog& log,
                       const std::vector<ScreenDescriptor>& screens,
                       const std::vector<BarApp>& apps, double primaryWidth,
                       bool logFailure = true);

}  // namespace tuckly
