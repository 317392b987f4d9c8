#pragma once

#include "menubar/item_model.h"

namespace tuckly {

// One owner found by a scan, with the x it sorts by (its rightmost right edge; -1 for a
// system item that was not located on the bar).
struct ScanEntry {
    double sortKey = 0;
    BarApp app;
};

}  // namespace tuckly
