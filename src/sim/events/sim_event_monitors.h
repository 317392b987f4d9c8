#pragma once

// NSEvent's global monitors and pointer location for one simulated process, over the window
// server's GlobalEvents. Handlers run on the process's main queue, so they die with it; the
// monitors the process forgot to remove end with this port.

#include <sys/types.h>

#include "platform/event_monitors.h"
#include "sim/events/global_events.h"
#include "sim/runloop/process_dispatch.h"

namespace tuckly::sim {

class SimEventMonitors final : public EventMonitors {
  public:
    SimEventMonitors(GlobalEvents& events, ProcessDispatch& dispatch, pid_t pid)
        : events_(events), dispatch_(dispatch), pid_(pid) {}
    ~SimEventMonitors() override;
    SimEventMonitors(const SimEventMonitors&) = delete;
    SimEventMonitors& operator=(const SimEventMonitors&) = delete;

    EventMonitorToken addGlobalMonitor(std::uint64_t mask, EventHandler handler) override;
    void removeMonitor(const EventMonitorToken& monitor) override;
    ScreenPoint mouseLocation() const override { return events_.pointer(); }

  private:
    GlobalEvents& events_;
    ProcessDispatch& dispatch_;
    pid_t pid_;
};

}  // namespace tuckly::sim
