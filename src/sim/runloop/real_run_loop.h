#pragma once

// Real time and real threads: the simulator program and the thread-safety tests. Serial
// queues each own a worker thread; parallelFor runs its iterations on as many threads as
// there are iterations (up to a cap), because they mostly wait on other processes.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <thread>

#include "sim/runloop/run_loop.h"

namespace tuckly::sim {

class RealRunLoop final : public RunLoop {
  public:
    RealRunLoop();
    ~RealRunLoop() override;

    bool isMockTime() const override { return false; }
    TimePoint now() const override;
    void postMain(TimePoint due, MainWork work, Task task) override;
    std::shared_ptr<SerialQueue> makeSerialQueue(const std::string& label) override;
    void parallelFor(std::size_t count, const std::function<void(std::size_t)>& body) override;
    void postBackground(Task task) override;
    void sleepFor(Duration duration) override;
    void runUntil(LoopMode mode, const std::function<bool()>& done) override;
    bool isMainThread() const override;

    // Makes every runUntil return; safe from any thread.
    void stop();

    // Called on the main thread each time runUntil is about to wait because nothing is due,
    // from whichever loop is running (modal loops included). Set before the loop runs.
    void setIdleHandler(std::function<void()> handler) { idleHandler_ = std::move(handler); }

  private:
    struct Item {
        MainWork work;
        Task task;
    };
    using Items = std::multimap<std::pair<TimePoint, std::uint64_t>, Item>;

    std::chrono::steady_clock::time_point toSteady(TimePoint t) const;
    void reapBackground();
    // The earliest work the running loop's mode admits, due or not. Under mutex_.
    Items::iterator nextAdmitted();

    const std::chrono::steady_clock::time_point epoch_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    Items items_;
    std::uint64_t sequence_ = 0;
    bool stopped_ = false;
    std::thread::id mainThread_;
    std::function<void()> idleHandler_;
    LoopModes modes_;  // main thread only

    std::mutex backgroundMutex_;
    struct BackgroundThread {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::list<BackgroundThread> background_;
};

}  // namespace tuckly::sim
