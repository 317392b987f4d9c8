#pragma once

// The window server's side of global event monitoring: the pointer and every process's
// global monitors. An event that the window server sends to one process is shown to the
// monitors of every other process whose mask has its type, never to the target's own (as on
// macOS, a click on one of Tuckly's own windows does not reach Tuckly's global monitors).
// Each monitor's handler runs on its own process's main queue, later than the event, and not at
// all once the monitor has been removed.
//
// Safe from any thread.

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/application.h"
#include "platform/dispatch.h"
#include "platform/geometry.h"

namespace tuckly::sim {

// The event bit of a mask (application.h's event_mask) for an event type.
std::uint64_t maskOf(EventType type);

class GlobalEvents {
  public:
    // Posts a task to the monitoring process's main queue.
    using MainQueue = std::function<void(Task)>;

    struct Monitor {
        pid_t owner = 0;
        std::uint64_t mask = 0;
        std::function<void(const Event&)> handler;
        MainQueue mainQueue;
        // Cleared by remove; checked again when the handler is about to run.
        std::shared_ptr<std::atomic<bool>> installed;
    };

    // Registers a monitor; its id for remove.
    std::uint64_t add(Monitor monitor);
    // Ends a monitor at once: handlers already queued for it do not run. Unknown ids do nothing.
    void remove(std::uint64_t id);
    // Every monitor of a process (the process ends).
    void removeAllOf(pid_t owner);
    std::size_t monitorCount(pid_t owner) const;

    // Shows the event to the matching monitors of every process but target (none: the event
    // goes to no process, every monitor may see it). Returns how many monitors were given it.
    int deliver(const Event& event, std::optional<pid_t> target);

    // The pointer, in global bottom-left points. It starts at the origin.
    ScreenPoint pointer() const;
    void setPointer(ScreenPoint location);

  private:
    struct Entry {
        std::uint64_t id = 0;
        Monitor monitor;
    };

    mutable std::mutex mutex_;
    std::vector<Entry> monitors_;
    std::uint64_t nextId_ = 1;
    ScreenPoint pointer_;
};

}  // namespace tuckly::sim
