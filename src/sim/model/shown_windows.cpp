#include "sim/model/shown_windows.h"

#include <algorithm>

namespace tuckly::sim {

namespace {

bool sameWindow(const ShownWindow& a, pid_t owner, ShownWindowKind kind, int number) {
    return a.owner == owner && a.kind == kind && a.number == number;
}

}  // namespace

void ShownWindows::orderFront(const ShownWindow& window) {
    std::lock_guard lock(mutex_);
    std::erase_if(windows_, [&](const ShownWindow& shown) {
        return sameWindow(shown, window.owner, window.kind, window.number);
    });
    windows_.insert(windows_.begin(), window);
}

void ShownWindows::update(const ShownWindow& window) {
    std::lock_guard lock(mutex_);
    auto found = std::find_if(windows_.begin(), windows_.end(), [&](const ShownWindow& shown) {
        return sameWindow(shown, window.owner, window.kind, window.number);
    });
    if (found != windows_.end())
        *found = window;
}

void ShownWindows::orderOut(pid_t owner, ShownWindowKind kind, int number) {
    std::lock_guard lock(mutex_);
    std::erase_if(windows_,
                  [&](const ShownWindow& shown) { return sameWindow(shown, owner, kind, number); });
}

void ShownWindows::removeAllOf(pid_t owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(windows_, [owner](const ShownWindow& shown) { return shown.owner == owner; });
}

std::vector<ShownWindow> ShownWindows::frontToBack() const {
    std::lock_guard lock(mutex_);
    return windows_;
}

void ShownWindowsLink::orderFront(ShownWindow window) const {
    if (!record_)
        return;
    window.owner = owner_;
    record_->orderFront(window);
}

void ShownWindowsLink::update(ShownWindow window) const {
    if (!record_)
        return;
    window.owner = owner_;
    record_->update(window);
}

void ShownWindowsLink::orderOut(ShownWindowKind kind, int number) const {
    if (record_)
        record_->orderOut(owner_, kind, number);
}

}  // namespace tuckly::sim
