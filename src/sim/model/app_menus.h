#pragma once

// The apps' menus that pressing their menu-bar items opened, and every press delivered to an
// item. A menu opens under its item as an on-screen window; opening one closes the others, as
// only one menu is open at a time. Safe from any thread.

#include <sys/types.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/time.h"

namespace tuckly::sim {

struct OpenAppMenu {
    pid_t owner = 0;
    std::string key;    // the item's key on the bar: the app key, "system-item:<key>", "clock"
    int itemIndex = 0;  // the item's index among its owner's items
    Rect frame;         // global top-left points
};

struct ItemPress {
    std::string key;
    int itemIndex = 0;
    TimePoint time{};
};

class AppMenus {
  public:
    void recordPress(ItemPress press);
    std::vector<ItemPress> presses() const;

    void open(OpenAppMenu menu);
    std::vector<OpenAppMenu> openMenus() const;
    void closeAll();

  private:
    mutable std::mutex mutex_;
    std::vector<ItemPress> presses_;
    std::vector<OpenAppMenu> open_;
};

// Where a pressed item's menu appears: under the item, its left edge at the item's.
Rect appMenuFrame(const Rect& itemFrame);

}  // namespace tuckly::sim
