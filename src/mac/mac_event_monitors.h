#pragma once

// NSEvent's global event monitors and the pointer location.

#include "platform/event_monitors.h"

namespace tuckly::mac {

class MacEventMonitors final : public EventMonitors {
  public:
    EventMonitorToken addGlobalMonitor(std::uint64_t mask, EventHandler handler) override;
    void removeMonitor(const EventMonitorToken& monitor) override;
    ScreenPoint mouseLocation() const override;
};

}  // namespace tuckly::mac
