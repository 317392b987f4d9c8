#pragma once

// The inventory of the menu bar: every running application's status items and the visible
// system items, rightmost first. Reads other processes through the Accessibility API, so it
// runs on scanQueue and the callers post its result back to the main queue.

#include <sys/types.h>

#include <memory>
#include <vector>

#include "menubar/item_model.h"
#include "platform/accessibility.h"
#include "platform/dispatch.h"
#include "platform/platform.h"

namespace tuckly {

// One status item of a process, in the order its status-item area lists them.
struct MenuBarItem {
    AXElementRef element;
    Rect frame;  // top-left points; zero when unreadable
};

// The process's one serial queue for every Accessibility request about menu-bar items (scans,
// presses, the clock test), made on first use. Safe from any thread.
std::shared_ptr<SerialQueue> scanQueue(Platform& platform);

// Every owner of menu-bar items, rightmost first; system items not located come last. Never
// fails: what cannot be read is left out. Blocking: call it on scanQueue.
std::vector<BarApp> scanMenuBar(Platform& platform);

// The status items of one process, unfiltered (zero-sized and off-bar ones included); empty
// when it has none or does not answer. Blocking: call it on scanQueue.
std::vector<MenuBarItem> menuBarItems(Platform& platform, pid_t pid);

}  // namespace tuckly
