#include "sim/runloop/real_run_loop.h"

#include <algorithm>
#include <vector>

#include "platform/dispatch.h"

namespace tuckly::sim {

namespace {

// The longest wait the steady clock's count can take: its nanoseconds hold about 292 years, and a
// deadline computed beyond them wraps into the past, so that a wait meant to be for ever ends at
// once and the loop spins.
constexpr Duration kFurthestWait = seconds(100.0 * 365 * 24 * 60 * 60);

std::chrono::steady_clock::duration steadyWait(Duration wait) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::clamp(wait, -kFurthestWait, kFurthestWait));
}

class RealSerialQueue final : public SerialQueue {
  public:
    explicit RealSerialQueue(const RealRunLoop& loop) : loop_(loop) {
        worker_ = std::thread([this] { work(); });
    }

    ~RealSerialQueue() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            pending_.clear();
        }
        wake_.notify_all();
        if (worker_.get_id() == std::this_thread::get_id()) {
            worker_.detach();  // the last owner let go from inside one of the queue's tasks
        } else {
            worker_.join();
        }
    }

    void post(Task task) override { postAfter(Duration::zero(), std::move(task)); }
    void postAfter(Duration delay, Task task) override {
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
            pending_.emplace(std::make_pair(loop_.now() + delay, sequence_++), std::move(task));
        }
        wake_.notify_all();
    }

  private:
    void work() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            if (pending_.empty()) {
                wake_.wait(lock);
                continue;
            }
            auto next = pending_.begin();
            const Duration wait = next->first.first - loop_.now();
            if (wait > Duration::zero()) {
                wake_.wait_for(lock, steadyWait(wait));
                continue;
            }
            Task task = std::move(next->second);
            pending_.erase(next);
            lock.unlock();
            task();
            task = nullptr;  // drop captures outside the lock
            lock.lock();
        }
    }

    const RealRunLoop& loop_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<std::pair<TimePoint, std::uint64_t>, Task> pending_;
    std::uint64_t sequence_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace

RealRunLoop::RealRunLoop()
    : epoch_(std::chrono::steady_clock::now()), mainThread_(std::this_thread::get_id()) {}

RealRunLoop::~RealRunLoop() {
    std::lock_guard lock(backgroundMutex_);
    for (auto& worker : background_)
        worker.thread.join();
}

TimePoint RealRunLoop::now() const {
    return TimePoint{
        std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - epoch_)};
}

std::chrono::steady_clock::time_point RealRunLoop::toSteady(TimePoint t) const {
    return epoch_ + steadyWait(t.time_since_epoch());
}

bool RealRunLoop::isMainThread() const {
    return std::this_thread::get_id() == mainThread_;
}

void RealRunLoop::postMain(TimePoint due, MainWork work, Task task) {
    {
        std::lock_guard lock(mutex_);
        items_.emplace(std::make_pair(due, sequence_++), Item{work, std::move(task)});
    }
    wake_.notify_all();
}

std::shared_ptr<SerialQueue> RealRunLoop::makeSerialQueue(const std::string&) {
    return std::make_shared<RealSerialQueue>(*this);
}

void RealRunLoop::parallelFor(std::size_t count, const std::function<void(std::size_t)>& body) {
    if (count == 0)
        return;
    if (count == 1) {
        body(0);
        return;
    }
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            body(i);
    };
    std::vector<std::thread> threads;
    const std::size_t extra = std::min(count, kMaxParallelIterations) - 1;
    threads.reserve(extra);
    for (std::size_t t = 0; t < extra; ++t)
        threads.emplace_back(worker);
    worker();
    for (auto& thread : threads)
        thread.join();
}

void RealRunLoop::postBackground(Task task) {
    reapBackground();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard lock(backgroundMutex_);
    background_.push_back({std::thread([task = std::move(task), finished]() mutable {
                               task();
                               task = nullptr;
                               finished->store(true);
                           }),
                           finished});
}

void RealRunLoop::reapBackground() {
    std::lock_guard lock(backgroundMutex_);
    for (auto it = background_.begin(); it != background_.end();) {
        if (it->finished->load()) {
            it->thread.join();
            it = background_.erase(it);
        } else {
            ++it;
        }
    }
}

void RealRunLoop::sleepFor(Duration duration) {
    if (duration > Duration::zero())
        std::this_thread::sleep_for(steadyWait(duration));
}

RealRunLoop::Items::iterator RealRunLoop::nextAdmitted() {
    return std::find_if(items_.begin(), items_.end(),
                        [this](const auto& entry) { return modes_.admits(entry.second.work); });
}

void RealRunLoop::runUntil(LoopMode mode, const std::function<bool()>& done) {
    const LoopModes::Loop modeScope(modes_, mode);
    std::unique_lock lock(mutex_);
    bool idle = false;
    for (;;) {
        if (stopped_)
            return;
        lock.unlock();
        if (done())
            return;
        lock.lock();
        // Work this mode holds back waits, without waking the loop, until a loop admits it.
        auto next = nextAdmitted();
        if (next == items_.end() || next->first.first > now()) {
            if (idleHandler_ && !idle) {
                // Once per stretch of idleness: what the handler posts or does ends it.
                idle = true;
                lock.unlock();
                idleHandler_();
                lock.lock();
                continue;
            }
            if (next == items_.end())
                wake_.wait(lock);
            else
                wake_.wait_until(lock, toSteady(next->first.first));
            continue;
        }
        idle = false;
        Item item = std::move(next->second);
        items_.erase(next);
        lock.unlock();
        {
            const LoopModes::Running running(modes_, item.work);
            item.task();
        }
        item.task = nullptr;
        lock.lock();
    }
}

void RealRunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    wake_.notify_all();
}

}  // namespace tuckly::sim
