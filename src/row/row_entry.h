#pragma once

#include <optional>

#include "menubar/item_model.h"
#include "platform/image.h"

namespace tuckly {

// One item shown in the second row.
struct RowEntry {
    BarApp app;                  // the app or system item that owns the item
    int index = 0;               // the shown GlyphShot's index, 0 without a picture
    std::optional<Image> image;  // the captured picture, none when none is stored
    double x = 0;                // sort key: the item's left edge when last seen
};

}  // namespace tuckly
