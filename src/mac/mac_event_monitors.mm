#include "mac/mac_event_monitors.h"

#import <AppKit/AppKit.h>

#include "mac/conversions_objc.h"
#include "mac/event_conversion_objc.h"

namespace tuckly::mac {

namespace {

// What the system's handler block shares with the token. Main thread only, as the handler.
struct MonitorState {
    EventHandler handler;
    bool removed = false;
};

class MacEventMonitor final : public EventMonitor {
  public:
    MacEventMonitor(id monitor, std::shared_ptr<MonitorState> state)
        : monitor_(monitor), state_(std::move(state)) {}

    // removeMonitor: once; the flag keeps an event the system already had in hand from
    // reaching the handler after that.
    void remove() {
        if (state_->removed)
            return;
        state_->removed = true;
        [NSEvent removeMonitor:monitor_];
        monitor_ = nil;
    }

  private:
    id monitor_;  // the object NSEvent returned
    std::shared_ptr<MonitorState> state_;
};

}  // namespace

EventMonitorToken MacEventMonitors::addGlobalMonitor(std::uint64_t mask, EventHandler handler) {
    auto state = std::make_shared<MonitorState>(MonitorState{std::move(handler), false});
    void (^deliver)(NSEvent*) = ^(NSEvent* event) {
      // Held for the call: the handler may remove its own monitor, and the system then lets
      // go of this block.
      std::shared_ptr<MonitorState> held = state;
      if (held->removed || !held->handler)
          return;
      if (std::optional<Event> converted = toEvent(event))
          held->handler(*converted);
    };
    id monitor = [NSEvent addGlobalMonitorForEventsMatchingMask:toNSEventMask(mask)
                                                        handler:deliver];
    if (!monitor)
        return nullptr;
    return std::make_shared<MacEventMonitor>(monitor, std::move(state));
}

void MacEventMonitors::removeMonitor(const EventMonitorToken& monitor) {
    if (auto* own = dynamic_cast<MacEventMonitor*>(monitor.get()))
        own->remove();
}

ScreenPoint MacEventMonitors::mouseLocation() const {
    return toScreenPoint([NSEvent mouseLocation]);
}

}  // namespace tuckly::mac
