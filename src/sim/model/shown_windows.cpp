#include "sim/model/shown_windows.h"

#include <algorithm>
#include <iterator>

namespace tuckly::sim {

namespace {

bool sameWindow(const ShownWindow& a, pid_t owner, ShownWindowKind kind, int number) {
    return a.owner == owner && a.kind == kind && a.number == number;
}

}  // namespace

void ShownWindows::orderFront(const ShownWindow& window) {
    std::lock_guard lock(mutex_);
    for (auto* list : {&windows_, &hiddenWhileInactive_}) {
        std::erase_if(*list, [&](const ShownWindow& shown) {
            return sameWindow(shown, window.owner, window.kind, window.number);
        });
    }
    windows_.insert(windows_.begin(), window);
}

void ShownWindows::update(const ShownWindow& window) {
    std::lock_guard lock(mutex_);
    for (auto* list : {&windows_, &hiddenWhileInactive_}) {
        auto found = std::find_if(list->begin(), list->end(), [&](const ShownWindow& shown) {
            return sameWindow(shown, window.owner, window.kind, window.number);
        });
        if (found != list->end())
            *found = window;
    }
}

void ShownWindows::orderOut(pid_t owner, ShownWindowKind kind, int number) {
    std::lock_guard lock(mutex_);
    for (auto* list : {&windows_, &hiddenWhileInactive_})
        std::erase_if(*list, [&](const ShownWindow& shown) {
            return sameWindow(shown, owner, kind, number);
        });
    std::erase(keyHistory_, WindowId{owner, kind, number});
}

void ShownWindows::removeAllOf(pid_t owner) {
    std::lock_guard lock(mutex_);
    for (auto* list : {&windows_, &hiddenWhileInactive_})
        std::erase_if(*list, [owner](const ShownWindow& shown) { return shown.owner == owner; });
    std::erase_if(keyHistory_, [owner](const WindowId& id) { return id.owner == owner; });
}

void ShownWindows::makeKey(pid_t owner, ShownWindowKind kind, int number) {
    std::lock_guard lock(mutex_);
    const WindowId id{owner, kind, number};
    std::erase(keyHistory_, id);
    keyHistory_.push_back(id);
}

std::optional<ShownWindow> ShownWindows::keyWindow() const {
    std::lock_guard lock(mutex_);
    // A window hidden while its app is inactive keeps its claim and holds the key again when
    // it is back.
    for (auto id = keyHistory_.rbegin(); id != keyHistory_.rend(); ++id) {
        auto found = std::find_if(windows_.begin(), windows_.end(), [&](const ShownWindow& shown) {
            return sameWindow(shown, id->owner, id->kind, id->number);
        });
        if (found != windows_.end())
            return *found;
    }
    return std::nullopt;
}

void ShownWindows::appDeactivated(pid_t owner) {
    std::lock_guard lock(mutex_);
    auto hides = [owner](const ShownWindow& shown) {
        return shown.owner == owner && shown.hidesOnDeactivate;
    };
    std::copy_if(windows_.begin(), windows_.end(), std::back_inserter(hiddenWhileInactive_), hides);
    std::erase_if(windows_, hides);
}

void ShownWindows::appActivated(pid_t owner) {
    std::lock_guard lock(mutex_);
    auto owned = [owner](const ShownWindow& shown) { return shown.owner == owner; };
    std::vector<ShownWindow> back;
    std::copy_if(hiddenWhileInactive_.begin(), hiddenWhileInactive_.end(), std::back_inserter(back),
                 owned);
    std::erase_if(hiddenWhileInactive_, owned);
    windows_.insert(windows_.begin(), back.begin(), back.end());
}

bool ShownWindows::isHiddenWhileInactive(pid_t owner, ShownWindowKind kind, int number) const {
    std::lock_guard lock(mutex_);
    return std::any_of(
        hiddenWhileInactive_.begin(), hiddenWhileInactive_.end(),
        [&](const ShownWindow& shown) { return sameWindow(shown, owner, kind, number); });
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

bool ShownWindowsLink::isHiddenWhileInactive(ShownWindowKind kind, int number) const {
    return record_ && record_->isHiddenWhileInactive(owner_, kind, number);
}

void ShownWindowsLink::makeKey(ShownWindowKind kind, int number) const {
    if (record_)
        record_->makeKey(owner_, kind, number);
}

bool ShownWindowsLink::isKey(ShownWindowKind kind, int number) const {
    if (!record_)
        return false;
    const std::optional<ShownWindow> key = record_->keyWindow();
    return key && key->owner == owner_ && key->kind == kind && key->number == number;
}

}  // namespace tuckly::sim
