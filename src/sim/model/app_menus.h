#pragma once

// The apps' menus that pressing their menu-bar items opened, and the latest presses delivered
// to items. A menu opens under its item as an on-screen window; opening one closes the others, as
// only one menu is open at a time. Safe from any thread.

#include <sys/types.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/time.h"
#include "sim/model/recent_records.h"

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
    // Each pick in the second row presses once or a few times, all day long.
    static constexpr std::size_t kPressesKept = 256;

    void recordPress(ItemPress press);
    std::vector<ItemPress> presses() const;  // the latest kPressesKept, in order

    void open(OpenAppMenu menu);
    std::vector<OpenAppMenu> openMenus() const;
    void closeAll();

  private:
    mutable std::mutex mutex_;
    RecentRecords<ItemPress> presses_{kPressesKept};
    std::vector<OpenAppMenu> open_;
};

// Where a pressed item's menu appears: under the item, its left edge at the item's.
Rect appMenuFrame(const Rect& itemFrame);

}  // namespace tuckly::sim
