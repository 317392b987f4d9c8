#pragma once

// The status items Tuckly has put on the system status bar, with their buttons and attached
// menus, as the status bar keeps them. The layout and the machine's clicks read them; the
// status bar port writes them. Safe from any thread: reads hand out copies.

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/image.h"
#include "platform/status_bar.h"

namespace tuckly::sim {

struct StatusButtonState {
    std::optional<Image> image;
    std::string toolTip;
    std::string accessibilityLabel;
    std::string accessibilityIdentifier;
    std::function<void()> action;
    std::uint64_t sendActionOnMask = event_mask::leftMouseUp;  // NSControl's default
};

using StatusItemId = std::uint64_t;

struct StatusItemState {
    StatusItemId id = 0;
    pid_t owner = 0;
    double length = StatusBar::kSquareItemLength;
    // The status bar's name for the item's stored position: "Item-<n>" until the app sets one.
    std::string autosaveName;
    std::optional<StatusButtonState> button;  // none: the status bar gave the item no button
    std::optional<Menu> menu;
};

class StatusItems {
  public:
    StatusItemId add(pid_t owner, double length, bool withButton);
    void remove(StatusItemId id);
    void removeAllOf(pid_t owner);

    // Changes one item in place; false when it is gone.
    bool update(StatusItemId id, const std::function<void(StatusItemState&)>& change);
    std::optional<StatusItemState> find(StatusItemId id) const;
    std::vector<StatusItemState> items() const;  // creation order
    // Grows with every change of the items.
    std::uint64_t revision() const { return revision_; }

  private:
    mutable std::mutex mutex_;
    std::vector<StatusItemState> items_;
    StatusItemId nextId_ = 1;
    std::atomic<std::uint64_t> revision_{0};
};

}  // namespace tuckly::sim
