#pragma once

// The system's table of global hot keys: which key with which modifiers belongs to whom. The
// system keeps some for itself (Spotlight's ⌘Space, the app switcher's ⌘Tab, the screenshot
// keys) and the desktop may say that other apps hold more; a registration of one of those is
// refused as taken, as is a second registration of a key already held. A press of a registered
// hot key runs its handler on the owner's main queue, later than the press, and not at all once
// the hot key has been unregistered.
//
// Safe from any thread.

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "platform/dispatch.h"

namespace tuckly::sim {

// A key with its hot-key modifier bits (cmdKey, shiftKey, optionKey, controlKey).
struct HotKeyCombo {
    std::uint32_t keyCode = 0;
    std::uint32_t modifiers = 0;
    friend auto operator<=>(const HotKeyCombo&, const HotKeyCombo&) = default;
};

class HotKeyRegistry {
  public:
    using MainQueue = std::function<void(Task)>;

    struct Registration {
        pid_t owner = 0;
        HotKeyCombo combo;
        std::function<void()> handler;
        MainQueue mainQueue;
    };

    // The system's own hot keys plus those the desktop says other apps hold.
    explicit HotKeyRegistry(std::set<HotKeyCombo> takenByOthers = {});

    // The id of the new registration, or the system's refusal (hot_key_status).
    std::pair<std::uint64_t, std::int32_t> add(Registration registration);
    // Unknown ids do nothing; handlers already queued for it do not run.
    void remove(std::uint64_t id);
    // Every hot key of a process (the process ends).
    void removeAllOf(pid_t owner);

    // A key press with these modifiers: true when a registered hot key took it.
    bool press(HotKeyCombo combo);
    // Registered hot keys of a process, for the state.
    std::size_t countOf(pid_t owner) const;
    // The hot keys a process holds now.
    std::vector<HotKeyCombo> heldBy(pid_t owner) const;
    // Refused to every registration: the system's own and those other apps hold.
    const std::set<HotKeyCombo>& taken() const { return taken_; }

  private:
    struct Entry {
        Registration registration;
        std::shared_ptr<std::atomic<bool>> installed;
    };

    mutable std::mutex mutex_;
    const std::set<HotKeyCombo> taken_;
    std::map<std::uint64_t, Entry> entries_;
    std::uint64_t nextId_ = 1;
};

}  // namespace tuckly::sim
