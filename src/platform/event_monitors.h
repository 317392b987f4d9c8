#pragma once

// NSEvent's global event monitors and the pointer location. A global monitor sees events sent
// to other applications only (a click on one of our own windows never reaches it), and its
// handler runs on the main thread.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/application.h"
#include "platform/geometry.h"

namespace tuckly {

// The object the system hands back for an installed monitor: opaque to the core, owned by the
// backend. Unlike an ObservationToken, dropping it does not end the monitor; only
// removeMonitor does, as with NSEvent.
class EventMonitor {
  public:
    virtual ~EventMonitor() = default;
};

using EventMonitorToken = std::shared_ptr<EventMonitor>;
using EventHandler = std::function<void(const Event& event)>;

class EventMonitors {
  public:
    virtual ~EventMonitors() = default;

    // addGlobalMonitorForEventsMatchingMask:handler: with a mask of event_mask bits. Returns
    // null when the system installed no monitor.
    virtual EventMonitorToken addGlobalMonitor(std::uint64_t mask, EventHandler handler) = 0;

    // removeMonitor:. The handler is not called again once this returns, also when called from
    // inside that handler. Removing a monitor twice does nothing.
    virtual void removeMonitor(const EventMonitorToken& monitor) = 0;

    // mouseLocation: global bottom-left points.
    virtual ScreenPoint mouseLocation() const = 0;
};

}  // namespace tuckly
