#include "sim/keyboard/hot_key_registry.h"

#include <algorithm>

#include "platform/hot_keys.h"

namespace tuckly::sim {

namespace {

constexpr std::uint32_t kCmd = 0x0100;
constexpr std::uint32_t kShift = 0x0200;
constexpr std::uint32_t kOption = 0x0800;

// The keys macOS keeps for itself on every Mac: Spotlight, the app switcher (both directions),
// the screenshot keys, the window switcher of the app in front, Force Quit.
std::set<HotKeyCombo> systemHotKeys() {
    return {
        {0x31, kCmd},            // ⌘Space
        {0x31, kCmd | kOption},  // ⌥⌘Space
        {0x30, kCmd},            // ⌘Tab
        {0x30, kCmd | kShift},   // ⇧⌘Tab
        {0x32, kCmd},            // ⌘`
        {0x14, kCmd | kShift},   // ⇧⌘3
        {0x15, kCmd | kShift},   // ⇧⌘4
        {0x17, kCmd | kShift},   // ⇧⌘5
        {0x35, kCmd | kOption},  // ⌥⌘Escape
    };
}

}  // namespace

HotKeyRegistry::HotKeyRegistry(std::set<HotKeyCombo> takenByOthers)
    : taken_([&takenByOthers] {
          std::set<HotKeyCombo> taken = systemHotKeys();
          taken.merge(takenByOthers);
          return taken;
      }()) {}

std::pair<std::uint64_t, std::int32_t> HotKeyRegistry::add(Registration registration) {
    std::lock_guard lock(mutex_);
    const HotKeyCombo combo = registration.combo;
    const bool held = std::any_of(entries_.begin(), entries_.end(), [&](const auto& entry) {
        return entry.second.registration.combo == combo;
    });
    if (taken_.contains(combo) || held)
        return {0, hot_key_status::exists};
    const std::uint64_t id = nextId_++;
    entries_.emplace(id, Entry{std::move(registration), std::make_shared<std::atomic<bool>>(true)});
    return {id, hot_key_status::noErr};
}

void HotKeyRegistry::remove(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    if (auto entry = entries_.find(id); entry != entries_.end()) {
        entry->second.installed->store(false);
        entries_.erase(entry);
    }
}

void HotKeyRegistry::removeAllOf(pid_t owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [owner](auto& entry) {
        if (entry.second.registration.owner != owner)
            return false;
        entry.second.installed->store(false);
        return true;
    });
}

bool HotKeyRegistry::press(HotKeyCombo combo) {
    std::function<void()> handler;
    MainQueue mainQueue;
    std::shared_ptr<std::atomic<bool>> installed;
    {
        std::lock_guard lock(mutex_);
        const auto entry = std::find_if(entries_.begin(), entries_.end(), [&](const auto& held) {
            return held.second.registration.combo == combo;
        });
        if (entry == entries_.end())
            return false;
        handler = entry->second.registration.handler;
        mainQueue = entry->second.registration.mainQueue;
        installed = entry->second.installed;
    }
    mainQueue([handler = std::move(handler), installed = std::move(installed)] {
        if (installed->load())
            handler();
    });
    return true;
}

std::size_t HotKeyRegistry::countOf(pid_t owner) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(),
                      [&](const auto& entry) { return entry.second.registration.owner == owner; }));
}

std::vector<HotKeyCombo> HotKeyRegistry::heldBy(pid_t owner) const {
    std::lock_guard lock(mutex_);
    std::vector<HotKeyCombo> held;
    for (const auto& [id, entry] : entries_) {
        if (entry.registration.owner == owner)
            held.push_back(entry.registration.combo);
    }
    return held;
}

}  // namespace tuckly::sim
