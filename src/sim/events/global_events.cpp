#include "sim/events/global_events.h"

#include <algorithm>

namespace tuckly::sim {

std::uint64_t maskOf(EventType type) {
    switch (type) {
        case EventType::leftMouseDown:
            return event_mask::leftMouseDown;
        case EventType::leftMouseUp:
            return event_mask::leftMouseUp;
        case EventType::rightMouseDown:
            return event_mask::rightMouseDown;
        case EventType::rightMouseUp:
            return event_mask::rightMouseUp;
        case EventType::mouseMoved:
            return event_mask::mouseMoved;
        case EventType::keyDown:
            return event_mask::keyDown;
    }
    return 0;
}

std::uint64_t GlobalEvents::add(Monitor monitor) {
    if (!monitor.installed)
        monitor.installed = std::make_shared<std::atomic<bool>>(true);
    std::lock_guard lock(mutex_);
    const std::uint64_t id = nextId_++;
    monitors_.push_back(Entry{id, std::move(monitor)});
    return id;
}

void GlobalEvents::remove(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    auto entry = std::find_if(monitors_.begin(), monitors_.end(),
                              [id](const Entry& candidate) { return candidate.id == id; });
    if (entry == monitors_.end())
        return;
    entry->monitor.installed->store(false);
    monitors_.erase(entry);
}

void GlobalEvents::removeAllOf(pid_t owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(monitors_, [owner](const Entry& entry) {
        if (entry.monitor.owner != owner)
            return false;
        entry.monitor.installed->store(false);
        return true;
    });
}

std::size_t GlobalEvents::monitorCount(pid_t owner) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(monitors_.begin(), monitors_.end(),
                      [owner](const Entry& entry) { return entry.monitor.owner == owner; }));
}

int GlobalEvents::deliver(const Event& event, std::optional<pid_t> target) {
    const std::uint64_t bit = maskOf(event.type);
    std::vector<Monitor> receivers;
    Event located = event;
    {
        std::lock_guard lock(mutex_);
        // The window server stamps every event with where the pointer was when it happened.
        located.location = pointer_;
        for (const Entry& entry : monitors_) {
            if ((entry.monitor.mask & bit) == 0)
                continue;
            if (target && entry.monitor.owner == *target)
                continue;
            receivers.push_back(entry.monitor);
        }
    }
    // Outside the lock: a main queue may run the task at once (a real-time driver on its own
    // main thread), and a handler may add or remove monitors.
    for (Monitor& receiver : receivers) {
        receiver.mainQueue([installed = receiver.installed, handler = receiver.handler, located] {
            if (installed->load())
                handler(located);
        });
    }
    return static_cast<int>(receivers.size());
}

ScreenPoint GlobalEvents::pointer() const {
    std::lock_guard lock(mutex_);
    return pointer_;
}

void GlobalEvents::setPointer(ScreenPoint location) {
    std::lock_guard lock(mutex_);
    pointer_ = location;
}

}  // namespace tuckly::sim
