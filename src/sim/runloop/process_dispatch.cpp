#include "sim/runloop/process_dispatch.h"

#include <chrono>
#include <cmath>
#include <utility>

namespace tuckly::sim {

namespace {

constexpr Duration kShortestTimerInterval = seconds(0.0001);

class SimTimer final : public Timer {
  public:
    using State = ProcessDispatch::TimerState;

    explicit SimTimer(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void invalidate() override {
        state_->valid = false;
        state_->task = nullptr;
    }
    bool isValid() const override { return state_->valid; }

  private:
    std::shared_ptr<State> state_;
};

// A serial queue whose tasks do nothing once their process is gone.
class ProcessSerialQueue final : public SerialQueue {
  public:
    ProcessSerialQueue(std::shared_ptr<SerialQueue> queue, std::shared_ptr<std::atomic<bool>> alive)
        : queue_(std::move(queue)), alive_(std::move(alive)) {}
    void post(Task task) override { queue_->post(wrap(std::move(task))); }
    void postAfter(Duration delay, Task task) override {
        queue_->postAfter(delayFromNow(delay), wrap(std::move(task)));
    }

  private:
    Task wrap(Task task) {
        return [alive = alive_, task = std::move(task)] {
            if (alive->load())
                task();
        };
    }
    std::shared_ptr<SerialQueue> queue_;
    std::shared_ptr<std::atomic<bool>> alive_;
};

}  // namespace

ProcessDispatch::ProcessDispatch(RunLoop& loop, ProcessActivity* activity)
    : loop_(loop),
      activity_(activity),
      alive_(std::make_shared<std::atomic<bool>>(true)),
      background_(std::make_shared<Background>()) {}

ProcessDispatch::~ProcessDispatch() {
    shutdown();
}

Task ProcessDispatch::guarded(Task task, Activity wakeUp) const {
    return [alive = alive_, activity = activity_, wakeUp, task = std::move(task)] {
        if (!alive->load())
            return;
        if (activity)
            activity->count(wakeUp);
        task();
    };
}

void ProcessDispatch::postMainCounted(Duration delay, Activity wakeUp, Task task) {
    loop_.postMain(loop_.now() + delay, MainWork::mainQueue, guarded(std::move(task), wakeUp));
}

void ProcessDispatch::postMain(Task task) {
    postMainCounted(Duration::zero(), Activity::mainQueueTask, std::move(task));
}

void ProcessDispatch::postMainAfter(Duration delay, Task task) {
    postMainCounted(delayFromNow(delay), Activity::mainQueueTask, std::move(task));
}

void ProcessDispatch::postMonitorCallback(Task task) {
    postMainCounted(Duration::zero(), Activity::monitorCallback, std::move(task));
}

std::unique_ptr<Timer> ProcessDispatch::scheduleTimer(Duration interval, bool repeats, Task task) {
    auto state = std::make_shared<SimTimer::State>();
    // NSTimer takes an interval of zero or less as 0.1 ms; taken as is, a repeating timer would
    // fire again and again at the same moment and mock time would never move on. Not a number
    // counts as zero.
    state->interval = interval > kShortestTimerInterval ? interval : kShortestTimerInterval;
    state->repeats = repeats;
    state->task = std::move(task);
    // The run loop keeps a scheduled timer alive (as NSTimer's run loop does), so dropping the
    // handle does not stop it; only invalidate() or the end of the process does.
    scheduleFiring(state, loop_.now() + state->interval);
    return std::make_unique<SimTimer>(state);
}

// A repeating timer keeps to its own schedule: the next fire date is the first one of the
// series (fire date + n intervals) after now. A timer that fired late (held back by a modal
// loop) thus fires once for the intervals it missed, not once for each.
TimePoint nextFireDate(TimePoint fired, Duration interval, TimePoint now) {
    if (interval <= Duration::zero())
        return now;
    TimePoint next = fired + interval;
    if (next <= now)
        next += interval * (std::floor((now - next) / interval) + 1);
    while (next <= now)  // rounding
        next += interval;
    return next;
}

void ProcessDispatch::scheduleFiring(std::shared_ptr<TimerState> state, TimePoint due) {
    // Default-mode timers: a modal loop holds them back.
    loop_.postMain(due, MainWork::timer, [this, alive = alive_, state, due] {
        if (!alive->load() || !state->valid)
            return;
        if (activity_)
            activity_->count(Activity::timerFired);
        Task body = state->task;
        if (state->repeats) {
            scheduleFiring(state, nextFireDate(due, state->interval, loop_.now()));
        } else {
            state->valid = false;
            state->task = nullptr;
        }
        body();
    });
}

std::shared_ptr<SerialQueue> ProcessDispatch::makeSerialQueue(const std::string& label) {
    return std::make_shared<ProcessSerialQueue>(loop_.makeSerialQueue(label), alive_);
}

void ProcessDispatch::parallelFor(std::size_t count, const std::function<void(std::size_t)>& body) {
    loop_.parallelFor(count, body);
}

void ProcessDispatch::postBackground(Task task) {
    {
        std::lock_guard lock(background_->mutex);
        ++background_->running;
    }
    loop_.postBackground([alive = alive_, background = background_, task = std::move(task)] {
        if (alive->load())
            task();
        std::lock_guard lock(background->mutex);
        if (--background->running == 0)
            background->idle.notify_all();
    });
}

void ProcessDispatch::shutdown() {
    alive_->store(false);
    if (loop_.isMockTime())
        return;  // mock background work never runs concurrently
    std::unique_lock lock(background_->mutex);
    background_->idle.wait(lock, [&] { return background_->running == 0; });
}

double ProcessDispatch::currentDate() const {
    // Mock time starts at a fixed calendar day, so that a script's dates are the same on every
    // run; real time reads the system's calendar clock.
    constexpr double kMockTimeStartDate = 817776000;  // 2026-12-01 00:00 UTC
    constexpr double kUnixToReferenceDate = 978307200;
    if (loop_.isMockTime())
        return kMockTimeStartDate + toSeconds(loop_.now());
    const auto sinceUnixEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceUnixEpoch).count() - kUnixToReferenceDate;
}

}  // namespace tuckly::sim
