#pragma once

// One captured picture of a menu-bar item, and the per-app lists a capture produces.

#include <map>
#include <string>
#include <vector>

#include "platform/image.h"

namespace tuckly {

struct GlyphShot {
    // The item's position among its app's sorted menu-bar frames at capture time; a rejected
    // cut leaves a gap.
    int index = 0;
    double x = 0;      // the item's minX at capture time, top-left points
    double width = 0;  // the item's width in points at capture time
    // The crop, shown at the item's width x the captured window's height in points.
    Image image;

    friend bool operator==(const GlyphShot&, const GlyphShot&) = default;
};

// App key -> that app's shots in ascending index order.
using ShotMap = std::map<std::string, std::vector<GlyphShot>>;

}  // namespace tuckly
