#include "sim/events/sim_event_monitors.h"

namespace tuckly::sim {

namespace {

class SimEventMonitor final : public EventMonitor {
  public:
    explicit SimEventMonitor(std::uint64_t monitorId) : id(monitorId) {}
    const std::uint64_t id;
};

}  // namespace

SimEventMonitors::~SimEventMonitors() {
    events_.removeAllOf(pid_);
}

EventMonitorToken SimEventMonitors::addGlobalMonitor(std::uint64_t mask, EventHandler handler) {
    if (mask == 0 || !handler)
        return nullptr;
    const std::uint64_t id = events_.add(GlobalEvents::Monitor{
        .owner = pid_,
        .mask = mask,
        .handler = std::move(handler),
        .mainQueue = [&dispatch =
                          dispatch_](Task task) { dispatch.postMonitorCallback(std::move(task)); },
        .installed = nullptr,
    });
    return std::make_shared<SimEventMonitor>(id);
}

void SimEventMonitors::removeMonitor(const EventMonitorToken& monitor) {
    if (const auto* own = dynamic_cast<const SimEventMonitor*>(monitor.get()))
        events_.remove(own->id);
}

}  // namespace tuckly::sim
