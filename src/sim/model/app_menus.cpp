#include "sim/model/app_menus.h"

#include <algorithm>

namespace tuckly::sim {

namespace {
constexpr double kMenuWidth = 220;
constexpr double kMenuHeight = 140;
}  // namespace

void AppMenus::recordPress(ItemPress press) {
    std::lock_guard lock(mutex_);
    presses_.add(std::move(press));
}

std::vector<ItemPress> AppMenus::presses() const {
    std::lock_guard lock(mutex_);
    return {presses_.records().begin(), presses_.records().end()};
}

void AppMenus::open(OpenAppMenu menu) {
    std::lock_guard lock(mutex_);
    open_.assign(1, std::move(menu));
}

std::vector<OpenAppMenu> AppMenus::openMenus() const {
    std::lock_guard lock(mutex_);
    return open_;
}

void AppMenus::closeAll() {
    std::lock_guard lock(mutex_);
    open_.clear();
}

Rect appMenuFrame(const Rect& itemFrame) {
    return {itemFrame.minX(), itemFrame.maxY(), std::max(kMenuWidth, itemFrame.width), kMenuHeight};
}

}  // namespace tuckly::sim
