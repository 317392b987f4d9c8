#pragma once

// Drawing the app's floating panel (the second row) as the window server shows it: its rounded
// material, its buttons' pictures, symbols and titles, and its separator. The desktop's
// screenshot draws it in place over the desktop; the simulator page shows it on its own, at the
// pixels of the display it is on.

#include <vector>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "platform/panel_host.h"
#include "sim/desktop_config.h"

// cairo's own declaration, so that users of the picture need not see cairo's headers.
typedef struct _cairo cairo_t;

namespace tuckly::sim {

// Draws the panel into user space (points), `at` being its rectangle there (top-left origin,
// y down).
void drawPanel(cairo_t* cr, const PanelDescription& description, const Rect& at);

// The panel alone at `scale` pixels per point: its frame's size times the scale, rounded up,
// transparent outside its rounded outline. Empty for a panel without area or a scale that is
// not positive.
Bitmap renderPanel(const PanelDescription& description, double scale);

// The pixels per point of the display that holds the centre of a frame (global bottom-left
// points); the main display's when none does, 1 without displays.
double scaleAt(const std::vector<ScreenConfig>& screens, const ScreenRect& frame);

}  // namespace tuckly::sim
