#pragma once

// Acting on the live menu bar: the process that owns an entry's items now, pressing one of
// them as a click would, and telling whether the system clock is under a point.

#include <sys/types.h>

#include <optional>

#include "menubar/item_model.h"
#include "platform/geometry.h"
#include "platform/platform.h"

namespace tuckly {

// The process that owns the entry's items now; none when it is gone. Only asks the workspace:
// safe on the main thread and on scanQueue.
std::optional<pid_t> currentPid(Platform& platform, const BarApp& entry);

// Presses one of the entry's items ("AXPress"); true when the press was delivered. `index`
// counts the entry's items on the menu bar from the left, from 0; out of range (or negative)
// presses the leftmost item, a system item ignores it. Blocking: call it on scanQueue.
bool pressItem(Platform& platform, const BarApp& entry, int index);

// True when the item that pressItem would press for `index` is on the menu bar now (a system
// item: its item); false while the system still keeps it off the bar, and when the process or
// the item is gone. Blocking: call it on scanQueue.
bool isItemOnMenuBar(Platform& platform, const BarApp& entry, int index);

// True when the system clock (or an element holding it directly) is at the point, given in
// top-left screen points. Blocking: call it on scanQueue.
bool isClock(Platform& platform, Point point);

}  // namespace tuckly
