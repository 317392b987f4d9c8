#pragma once

#include <vector>

#include "menubar/item_model.h"

namespace tuckly {

// An app's frames that lie on the menu bar (isOnMenuBar), sorted by minX with a stable sort so
// that equal edges keep their stored order. Pictures, presses and placement checks all pair
// items with frames through this list, so an item's position in it is its index everywhere.
std::vector<Rect> sortedMenuBarFrames(const BarApp& app);

}  // namespace tuckly
