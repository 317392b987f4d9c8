#pragma once

// Mock time. Everything runs on the calling thread, in time order. Background work runs when
// its turn comes, on a virtual timeline of its own: simulated latency (sleepFor) moves that
// timeline, and whatever the work posts to the main queue is due at the moment it was posted
// on it. A serial queue starts a task only when its previous one has finished on the
// timeline; parallelFor starts every iteration at the same moment and ends at the latest.
// Main-thread work that the running loop's mode holds back (run_loop.h) stays pending, in time
// order, and runs once a loop admits it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "sim/runloop/run_loop.h"

namespace tuckly::sim {

class MockRunLoop final : public RunLoop {
  public:
    MockRunLoop();
    ~MockRunLoop() override;

    bool isMockTime() const override { return true; }
    TimePoint now() const override;
    void postMain(TimePoint due, MainWork work, Task task) override;
    std::shared_ptr<SerialQueue> makeSerialQueue(const std::string& label) override;
    void parallelFor(std::size_t count, const std::function<void(std::size_t)>& body) override;
    void postBackground(Task task) override;
    void sleepFor(Duration duration) override;
    void runUntil(LoopMode mode, const std::function<bool()>& done) override;
    bool isMainThread() const override;

    // Called by runUntil when nothing is due now and the condition does not hold yet; returns
    // false when there will never be more input (the loop then returns).
    void setIdleHandler(std::function<bool()> handler) { idleHandler_ = std::move(handler); }

    // Moves time forward by duration, running everything that falls due, in order (except what
    // the running loop's mode holds back).
    void advance(Duration duration);
    // Runs everything due now (including background work started now), likewise.
    void runUntilIdle();

    // The earliest pending work, if any.
    bool hasPendingWork() const;

    struct Queue;  // a serial queue's position on the timeline

  private:
    struct Item {
        Task task;
        std::shared_ptr<Queue> queue;  // background work of a serial queue
        bool background = false;
        MainWork work = MainWork::event;  // main-thread work
    };

    void schedule(TimePoint due, Item item);
    bool runNextDueBy(TimePoint limit);
    void runBackground(TimePoint start, Item& item);

    mutable std::mutex mutex_;
    TimePoint now_{};
    std::uint64_t sequence_ = 0;
    std::multimap<std::pair<TimePoint, std::uint64_t>, Item> items_;
    std::function<bool()> idleHandler_;
    std::thread::id mainThread_;
    LoopModes modes_;  // main thread only
};

}  // namespace tuckly::sim
