#pragma once

// The displays (NSScreen): the system's screen list and what the app reads of each screen.

#include <vector>

#include "platform/geometry.h"

namespace tuckly {

struct Screen {
    ScreenRect frame;         // bottom-left global points
    ScreenRect visibleFrame;  // the frame without the menu bar and the Dock
    double backingScaleFactor = 1;
    friend bool operator==(const Screen&, const Screen&) = default;
};

class Screens {
  public:
    virtual ~Screens() = default;
    // [NSScreen screens]: in the system's order, the first one being the main display (the one
    // with the menu bar's origin). Empty when no display is attached. Main thread.
    virtual std::vector<Screen> screens() = 0;
};

}  // namespace tuckly
