#include "sim/model/status_items.h"

#include <algorithm>

namespace tuckly::sim {

StatusItemId StatusItems::add(pid_t owner, double length, bool withButton) {
    std::lock_guard lock(mutex_);
    StatusItemState item;
    item.id = nextId_++;
    item.owner = owner;
    item.length = length;
    const auto ofOwner = std::count_if(items_.begin(), items_.end(),
                                       [&](const StatusItemState& s) { return s.owner == owner; });
    item.autosaveName = "Item-" + std::to_string(ofOwner);
    if (withButton)
        item.button = StatusButtonState{};
    items_.push_back(std::move(item));
    ++revision_;
    return items_.back().id;
}

void StatusItems::remove(StatusItemId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(items_, [&](const StatusItemState& item) { return item.id == id; });
    ++revision_;
}

void StatusItems::removeAllOf(pid_t owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(items_, [&](const StatusItemState& item) { return item.owner == owner; });
    ++revision_;
}

bool StatusItems::update(StatusItemId id, const std::function<void(StatusItemState&)>& change) {
    std::lock_guard lock(mutex_);
    for (auto& item : items_) {
        if (item.id == id) {
            change(item);
            ++revision_;
            return true;
        }
    }
    return false;
}

std::optional<StatusItemState> StatusItems::find(StatusItemId id) const {
    std::lock_guard lock(mutex_);
    for (const auto& item : items_) {
        if (item.id == id)
            return item;
    }
    return std::nullopt;
}

std::vector<StatusItemState> StatusItems::items() const {
    std::lock_guard lock(mutex_);
    return items_;
}

}  // namespace tuckly::sim
