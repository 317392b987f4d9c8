#pragma once

// The run loop and dispatch port: the main queue, delayed tasks, timers, serial background
// queues, the parallel loop and the clock. It mirrors what the app uses of GCD and NSTimer;
// cancellation and weak ownership are layered on top in the core (see cancelable_task.h).

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/time.h"

namespace tuckly {

using Task = std::function<void()>;

// A scheduled NSTimer. Invalidation is final; destroying the handle does not invalidate.
class Timer {
  public:
    virtual ~Timer() = default;
    virtual void invalidate() = 0;
    virtual bool isValid() const = 0;
};

// A serial dispatch queue: tasks run one at a time, in order, off the main thread.
class SerialQueue {
  public:
    virtual ~SerialQueue() = default;
    virtual void post(Task task) = 0;
    virtual void postAfter(Duration delay, Task task) = 0;
};

// The most iterations of one parallelFor that run at once: as many threads as a scan has apps
// to wait on, within a firm bound.
inline constexpr std::size_t kMaxParallelIterations = 64;

class Dispatch {
  public:
    virtual ~Dispatch() = default;

    // Safe from any thread. Inside background work under mock time it reports the work's own
    // position on the timeline.
    virtual TimePoint now() const = 0;
    // [NSDate date]: the calendar's time, in seconds since 2001-01-01 00:00 UTC. Unlike now(),
    // it survives a relaunch, so what is stored with a date can be compared later.
    virtual double currentDate() const = 0;

    // Main queue (dispatch_async / dispatch_after on the main queue). Safe from any thread.
    virtual void postMain(Task task) = 0;
    virtual void postMainAfter(Duration delay, Task task) = 0;

    // Main run loop timers (scheduledTimerWithTimeInterval:repeats:block:). Main thread only.
    virtual std::unique_ptr<Timer> scheduleTimer(Duration interval, bool repeats, Task task) = 0;

    // A new serial background queue (dispatch_queue_create with user-initiated QoS).
    virtual std::shared_ptr<SerialQueue> makeSerialQueue(const std::string& label) = 0;

    // dispatch_apply: runs body(0..count-1) concurrently and returns when all have finished.
    // Iterations may block on other processes, so they must overlap beyond the core count, up to
    // kMaxParallelIterations at once.
    virtual void parallelFor(std::size_t count, const std::function<void(std::size_t)>& body) = 0;

    // A one-off background task (Task { } / a global queue).
    virtual void postBackground(Task task) = 0;
};

}  // namespace tuckly
