#pragma once

// The simulated machine's main thread and its background workers. Two drivers share this
// interface: MockRunLoop (tests and script mode: time moves only when told, background work
// runs deterministically on virtual timelines) and RealRunLoop (the simulator program: real
// threads and the real clock).
//
// Modal loops nest: runUntil() may be entered again from inside a task, and keeps delivering
// work (and, in mock time, the script's commands) until its condition holds, as AppKit's modal
// run loop does. What a loop delivers follows macOS:
//  - events and the system's other deliveries (MainWork::event) run in every loop;
//  - a default-mode timer (MainWork::timer, NSTimer's scheduledTimer...) runs only when no
//    modal loop is running (runModal runs the modal-panel mode, menu tracking the
//    event-tracking mode); one that fell due meanwhile waits and runs when the modal loop ends;
//  - main-queue blocks (MainWork::mainQueue) run in every loop, but the main queue is serial:
//    while a main-queue block is running, in a modal loop it opened, no other one starts.
//    An alert opened from a dispatch_after block holds back every main-queue task until it
//    closes.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/dispatch.h"
#include "sim/runloop/loop_modes.h"

namespace tuckly::sim {

class RunLoop {
  public:
    virtual ~RunLoop() = default;

    virtual bool isMockTime() const = 0;
    virtual TimePoint now() const = 0;

    // Main-thread work due at a time; `work` says which loops may deliver it. Safe from any
    // thread.
    virtual void postMain(TimePoint due, MainWork work, Task task) = 0;

    // Background work. Queues end with their last owner: pending tasks are dropped and a
    // running one is waited for.
    virtual std::shared_ptr<SerialQueue> makeSerialQueue(const std::string& label) = 0;
    virtual void parallelFor(std::size_t count, const std::function<void(std::size_t)>& body) = 0;
    virtual void postBackground(Task task) = 0;

    // Simulated latency inside background work: real sleep, or a step on the virtual timeline.
    virtual void sleepFor(Duration duration) = 0;

    // Main thread. Runs a loop in `mode`, delivering the work that mode admits until done()
    // holds (it is checked before waiting and after every task) or the loop runs out of input.
    virtual void runUntil(LoopMode mode, const std::function<bool()>& done) = 0;

    // True on the thread that runs the main queue.
    virtual bool isMainThread() const = 0;
};

}  // namespace tuckly::sim
