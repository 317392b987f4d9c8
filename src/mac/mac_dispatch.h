#pragma once

// Dispatch over GCD and NSTimer: the main queue, dispatch_after, serial queues of
// user-initiated quality of service, scheduled timers, a global queue for one-off work, a
// parallel loop whose iterations may block, a monotonic clock and the calendar clock.

#include "platform/dispatch.h"

namespace tuckly::mac {

class MacDispatch final : public Dispatch {
  public:
    TimePoint now() const override;
    double currentDate() const override;
    void postMain(Task task) override;
    void postMainAfter(Duration delay, Task task) override;
    std::unique_ptr<Timer> scheduleTimer(Duration interval, bool repeats, Task task) override;
    std::shared_ptr<SerialQueue> makeSerialQueue(const std::string& label) override;
    void parallelFor(std::size_t count, const std::function<void(std::size_t)>& body) override;
    void postBackground(Task task) override;
};

}  // namespace tuckly::mac
