#pragma once

// The simulated machine's main thread and its background workers. Two drivers share this
// interface: MockRunLoop (tests and script mode: time moves only when told, background work
// runs deterministically on virtual timelines) and RealRunLoop (the simulator program: real
// threads and the real clock).
//
// Modal loops nest: runUntil() may be entered again from inside a task, and keeps delivering
// main-queue work (and, in mock time, the script's commands) until its condition holds, as
// AppKit's modal run loop does.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/dispatch.h"

namespace tuckly::sim {

class RunLoop {
  public:
    virtual ~RunLoop() = default;

    virtual bool isMockTime() const = 0;
    virtual TimePoint now() const = 0;

    // Main-thread work due at a time. Safe from any thread.
    virtual void postMain(TimePoint due, Task task) = 0;

    // Background work. Queues end with their last owner: pending tasks are dropped and a
    // running one is waited for.
    virtual std::shared_ptr<SerialQueue> makeSerialQueue(const std::string& label) = 0;
    virtual void parallelFor(std::size_t count, const std::function<void(std::size_t)>& body) = 0;
    virtual void postBackground(Task task) = 0;

    // Simulated latency inside background work: real sleep, or a step on the virtual timeline.
    virtual void sleepFor(Duration duration) = 0;

    // Main thread. Delivers work until done() holds (it is checked before waiting and after
    // every task) or the loop runs out of input.
    virtual void runUntil(const std::function<bool()>& done) = 0;

    // True on the thread that runs the main queue.
    virtual bool isMainThread() const = 0;
};

}  // namespace tuckly::sim
