#pragma once

// Cutting one photograph of the menu bar into item pictures at the positions a scan reported.
// Pure: runs on the capture's background executor and touches only its arguments.

#include <vector>

#include "menubar/item_model.h"
#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "row/glyph_shot.h"

namespace tuckly {

// image: the captured menu-bar window at `scale` pixels per point; windowFrame: that window's
// frame in top-left global points; primaryWidth: the width of the first screen in the system's
// list, whose right edge item positions are measured from. Every app gets an entry, empty when
// none of its cuts was accepted.
ShotMap sliceGlyphs(const Bitmap& image, const Rect& windowFrame, double scale, double primaryWidth,
                    const std::vector<BarApp>& apps);

}  // namespace tuckly
