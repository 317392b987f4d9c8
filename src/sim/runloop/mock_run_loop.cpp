#include "sim/runloop/mock_run_loop.h"

#include <algorithm>
#include <utility>

namespace tuckly::sim {

namespace {
// The virtual timeline of the background work running now on this thread, if any.
thread_local TimePoint* taskClock = nullptr;

// Runs body with `clock` as the current background timeline.
template <class F>
void onTimeline(TimePoint& clock, F&& body) {
    TimePoint* saved = taskClock;
    taskClock = &clock;
    body();
    taskClock = saved;
}
}  // namespace

struct MockRunLoop::Queue {
    TimePoint busyUntil{};
    bool closed = false;
};

namespace {
class MockSerialQueue final : public SerialQueue {
  public:
    MockSerialQueue(MockRunLoop& loop, std::shared_ptr<MockRunLoop::Queue> queue,
                    std::function<void(TimePoint, Task)> schedule)
        : loop_(loop), queue_(std::move(queue)), schedule_(std::move(schedule)) {}
    ~MockSerialQueue() override { queue_->closed = true; }

    void post(Task task) override { schedule_(loop_.now(), std::move(task)); }
    void postAfter(Duration delay, Task task) override {
        schedule_(loop_.now() + delay, std::move(task));
    }

  private:
    MockRunLoop& loop_;
    std::shared_ptr<MockRunLoop::Queue> queue_;
    std::function<void(TimePoint, Task)> schedule_;
};
}  // namespace

MockRunLoop::MockRunLoop() : mainThread_(std::this_thread::get_id()) {}
MockRunLoop::~MockRunLoop() = default;

TimePoint MockRunLoop::now() const {
    if (taskClock)
        return *taskClock;
    std::lock_guard lock(mutex_);
    return now_;
}

bool MockRunLoop::isMainThread() const {
    return std::this_thread::get_id() == mainThread_ && taskClock == nullptr;
}

void MockRunLoop::schedule(TimePoint due, Item item) {
    std::lock_guard lock(mutex_);
    due = std::max(due, now_);
    items_.emplace(std::make_pair(due, sequence_++), std::move(item));
}

void MockRunLoop::postMain(TimePoint due, MainWork work, Task task) {
    schedule(due, Item{std::move(task), {}, false, work});
}

std::shared_ptr<SerialQueue> MockRunLoop::makeSerialQueue(const std::string&) {
    auto queue = std::make_shared<Queue>();
    return std::make_shared<MockSerialQueue>(*this, queue, [this, queue](TimePoint due, Task task) {
        schedule(due, Item{std::move(task), queue, true, MainWork::event});
    });
}

void MockRunLoop::postBackground(Task task) {
    schedule(now(), Item{std::move(task), {}, true, MainWork::event});
}

void MockRunLoop::parallelFor(std::size_t count, const std::function<void(std::size_t)>& body) {
    const TimePoint start = now();
    TimePoint end = start;
    for (std::size_t i = 0; i < count; ++i) {
        TimePoint clock = start;
        onTimeline(clock, [&] { body(i); });
        end = std::max(end, clock);
    }
    if (taskClock)
        *taskClock = end;
}

void MockRunLoop::sleepFor(Duration duration) {
    // Blocking the main thread costs no mock time: only background timelines move.
    if (taskClock && duration > Duration::zero())
        *taskClock += duration;
}

void MockRunLoop::runBackground(TimePoint start, Item& item) {
    TimePoint clock = start;
    onTimeline(clock, [&] { item.task(); });
    if (item.queue)
        item.queue->busyUntil = clock;
}

bool MockRunLoop::runNextDueBy(TimePoint limit) {
    TimePoint due;
    Item item;
    {
        std::lock_guard lock(mutex_);
        // The earliest work due by the limit that may run now; held-back work waits its turn.
        auto next = std::find_if(items_.begin(), items_.end(), [&](const auto& entry) {
            return entry.first.first > limit || entry.second.background ||
                   modes_.admits(entry.second.work);
        });
        if (next == items_.end() || next->first.first > limit)
            return false;
        due = next->first.first;
        item = std::move(next->second);
        items_.erase(next);
        if (item.queue) {
            if (item.queue->closed)
                return true;
            if (due < item.queue->busyUntil) {
                // The queue is still busy on the timeline: the task starts when it is free.
                items_.emplace(std::make_pair(item.queue->busyUntil, sequence_++), std::move(item));
                return true;
            }
        }
        now_ = std::max(now_, due);
    }
    if (item.background) {
        runBackground(due, item);
    } else {
        const LoopModes::Running running(modes_, item.work);
        item.task();
    }
    return true;
}

void MockRunLoop::runUntil(LoopMode mode, const std::function<bool()>& done) {
    const LoopModes::Loop loop(modes_, mode);
    for (;;) {
        if (done())
            return;
        if (runNextDueBy(now()))
            continue;
        if (done())
            return;
        if (!idleHandler_ || !idleHandler_())
            return;
    }
}

void MockRunLoop::advance(Duration duration) {
    const TimePoint target = now() + duration;
    while (runNextDueBy(target)) {
    }
    std::lock_guard lock(mutex_);
    now_ = std::max(now_, target);
}

void MockRunLoop::runUntilIdle() {
    while (runNextDueBy(now())) {
    }
}

bool MockRunLoop::hasPendingWork() const {
    std::lock_guard lock(mutex_);
    return !items_.empty();
}

}  // namespace tuckly::sim
