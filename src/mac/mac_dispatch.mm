#include "mac/mac_dispatch.h"

#import <CoreFoundation/CFDate.h>
#import <Foundation/Foundation.h>
#import <dispatch/dispatch.h>

#include <chrono>
#include <utility>

#include "mac/dispatch_delay.h"
#include "mac/parallel_threads.h"

namespace tuckly::mac {

namespace {

dispatch_time_t timeAfter(Duration delay) {
    return dispatch_time(DISPATCH_TIME_NOW, dispatchDelayNanoseconds(delay));
}

// Work off the main thread gets an autorelease pool of its own: GCD's worker threads drain
// theirs rarely.
dispatch_block_t backgroundBlock(Task task) {
    return ^{
      @autoreleasepool {
          task();
      }
    };
}

class MacTimer final : public Timer {
  public:
    explicit MacTimer(NSTimer* timer) : timer_(timer) {}
    void invalidate() override { [timer_ invalidate]; }
    bool isValid() const override { return timer_.valid; }

  private:
    // The run loop keeps a scheduled timer alive until it is invalidated; this reference only
    // lets the handle ask and invalidate.
    NSTimer* timer_;
};

class MacSerialQueue final : public SerialQueue {
  public:
    explicit MacSerialQueue(const std::string& label)
        : queue_(dispatch_queue_create(label.c_str(),
                                       dispatch_queue_attr_make_with_qos_class(
                                           DISPATCH_QUEUE_SERIAL, QOS_CLASS_USER_INITIATED, 0))) {}
    void post(Task task) override { dispatch_async(queue_, backgroundBlock(std::move(task))); }
    void postAfter(Duration delay, Task task) override {
        dispatch_after(timeAfter(delay), queue_, backgroundBlock(std::move(task)));
    }

  private:
    dispatch_queue_t queue_;
};

}  // namespace

TimePoint MacDispatch::now() const {
    const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
    return TimePoint{std::chrono::duration_cast<Duration>(sinceEpoch)};
}

double MacDispatch::currentDate() const {
    return CFAbsoluteTimeGetCurrent();
}

void MacDispatch::postMain(Task task) {
    dispatch_async(dispatch_get_main_queue(), ^{
      task();
    });
}

void MacDispatch::postMainAfter(Duration delay, Task task) {
    dispatch_after(timeAfter(delay), dispatch_get_main_queue(), ^{
      task();
    });
}

std::unique_ptr<Timer> MacDispatch::scheduleTimer(Duration interval, bool repeats, Task task) {
    // NSTimer makes an interval of zero or less 0.1 ms; not a number is made zero first.
    NSTimer* timer = [NSTimer scheduledTimerWithTimeInterval:toSeconds(delayFromNow(interval))
                                                     repeats:repeats ? YES : NO
                                                       block:^(NSTimer*) {
                                                         task();
                                                       }];
    return std::make_unique<MacTimer>(timer);
}

std::shared_ptr<SerialQueue> MacDispatch::makeSerialQueue(const std::string& label) {
    return std::make_shared<MacSerialQueue>(label);
}

void MacDispatch::parallelFor(std::size_t count, const std::function<void(std::size_t)>& body) {
    runOnThreads(count, kMaxParallelIterations, [&body](std::size_t index) {
        @autoreleasepool {
            body(index);
        }
    });
}

void MacDispatch::postBackground(Task task) {
    dispatch_async(dispatch_get_global_queue(QOS_CLASS_USER_INITIATED, 0),
                   backgroundBlock(std::move(task)));
}

}  // namespace tuckly::mac
