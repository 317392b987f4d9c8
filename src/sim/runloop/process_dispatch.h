#pragma once

// The dispatch port of one simulated app process. Everything the process schedules dies with
// it: once shut down, its pending main-queue work and timers are dropped, and shutdown waits
// for its background work, so that nothing of an old instance runs after a relaunch.
//
// The process's wake-ups are counted on its activity record, when it has one: each timer that
// fires, each main-queue block and each global event-monitor handler that runs.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/dispatch.h"
#include "sim/model/activity_counters.h"
#include "sim/runloop/run_loop.h"

namespace tuckly::sim {

// The fire date after `now` of a repeating timer that fired for `fired`: fired + n intervals,
// the first such date later than now (now itself for an interval that is not positive).
TimePoint nextFireDate(TimePoint fired, Duration interval, TimePoint now);

class ProcessDispatch final : public Dispatch {
  public:
    explicit ProcessDispatch(RunLoop& loop, ProcessActivity* activity = nullptr);
    ~ProcessDispatch() override;

    TimePoint now() const override { return loop_.now(); }
    double currentDate() const override;
    void postMain(Task task) override;
    void postMainAfter(Duration delay, Task task) override;
    std::unique_ptr<Timer> scheduleTimer(Duration interval, bool repeats, Task task) override;
    std::shared_ptr<SerialQueue> makeSerialQueue(const std::string& label) override;
    void parallelFor(std::size_t count, const std::function<void(std::size_t)>& body) override;
    void postBackground(Task task) override;
    // A global event monitor's handler, run on the main queue.
    void postMonitorCallback(Task task);

    // Drops pending work and waits for running background tasks. Main thread.
    void shutdown();
    bool isAlive() const { return alive_->load(); }

    RunLoop& runLoop() { return loop_; }

    struct TimerState {
        bool valid = true;
        Duration interval{};
        bool repeats = false;
        Task task;
    };

  private:
    // The task, run only while the process lives and counted as `wakeUp` when it runs.
    Task guarded(Task task, Activity wakeUp) const;
    void postMainCounted(Duration delay, Activity wakeUp, Task task);
    void scheduleFiring(std::shared_ptr<TimerState> state, TimePoint due);

    RunLoop& loop_;
    ProcessActivity* activity_;
    std::shared_ptr<std::atomic<bool>> alive_;

    struct Background {
        std::mutex mutex;
        std::condition_variable idle;
        int running = 0;
    };
    std::shared_ptr<Background> background_;
};

}  // namespace tuckly::sim
