#pragma once

// The second row's entries: what the row shows for a list of hidden apps.

#include <vector>

#include "menubar/item_model.h"
#include "row/glyph_store.h"
#include "row/row_entry.h"

namespace tuckly {

// A click on a picture presses the item of the picture's index, so the pictures are worth
// showing only while each one still sits where that item is: same left edge and width, within
// a point, as the app's menu-bar frame of its index (frames sorted by left edge).
bool shotsInPlace(const std::vector<GlyphShot>& shots, const BarApp& app);

// One entry per stored picture of each app (the app's pictures in their stored order), or one
// entry without a picture for an app the store has none of or none in place, placed at the left
// edge of its first listed frame (-1 when it has none). Sorted by that position, stably: the items
// in their menu-bar order, left to right, as far as positions are known, and those without any
// first.
std::vector<RowEntry> rowEntries(const std::vector<BarApp>& apps, const GlyphStore& store);

}  // namespace tuckly
