#include "sim/runloop/process_dispatch.h"

#include <algorithm>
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
        queue_->postAfter(delay, wrap(std::move(task)));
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

ProcessDispatch::ProcessDispatch(RunLoop& loop)
    : loop_(loop),
      alive_(std::make_shared<std::atomic<bool>>(true)),
      background_(std::make_shared<Background>()) {}

ProcessDispatch::~ProcessDispatch() {
    shutdown();
}

Task ProcessDispatch::guarded(Task task) const {
    return [alive = alive_, task = std::move(task)] {
        if (alive->load())
            task();
    };
}

void ProcessDispatch::postMain(Task task) {
    loop_.postMain(loop_.now(), guarded(std::move(task)));
}

void ProcessDispatch::postMainAfter(Duration delay, Task task) {
    loop_.postMain(loop_.now() + delay, guarded(std::move(task)));
}

std::unique_ptr<Timer> ProcessDispatch::scheduleTimer(Duration interval, bool repeats, Task task) {
    auto state = std::make_shared<SimTimer::State>();
    // NSTimer takes an interval of zero or less as 0.1 ms; taken as is, a repeating timer would
    // fire again and again at the same moment and mock time would never move on.
    state->interval = std::max(interval, kShortestTimerInterval);
    state->repeats = repeats;
    state->task = std::move(task);
    // The run loop keeps a scheduled timer alive (as NSTimer's run loop does), so dropping the
    // handle does not stop it; only invalidate() or the end of the process does.
    scheduleFiring(state, loop_.now() + state->interval);
    return std::make_unique<SimTimer>(state);
}

void ProcessDispatch::scheduleFiring(std::shared_ptr<TimerState> state, TimePoint due) {
    loop_.postMain(due, guarded([this, state, due] {
                       if (!state->valid)
                           return;
                       Task body = state->task;
                       if (state->repeats) {
                           scheduleFiring(
                               state, due + state->interval);  // from the fire date, not from now
                       } else {
                           state->valid = false;
                           state->task = nullptr;
                       }
                       body();
                   }));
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

}  // namespace tuckly::sim
