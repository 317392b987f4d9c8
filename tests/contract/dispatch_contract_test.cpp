// Dispatch as GCD and NSTimer behave: the main queue is first in, first out; a delayed task runs
// no earlier than asked and in due order, and one whose delay is negative or not a number is due
// at once; a cancelled one never runs; timers fire until they are invalidated, an interval of
// zero or less (or not a number) counts as 0.1 ms, and dropping a handle does not stop its
// timer; serial queues run one task at a time, in order; the parallel loop returns when every
// iteration has run.

#include <atomic>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "contract_fixture.h"
#include "platform/cancelable_task.h"

namespace tuckly::contract {
namespace {

using DispatchContract = ContractTest;

// This bounds a failing wait, not a passing one: runMainUntil returns as soon as its condition
// holds, so the five seconds on the dispatch clock are used up only when something never runs.
constexpr Duration kPatience = seconds(5);

TEST_F(DispatchContract, MainQueueRunsTasksInPostingOrder) {
    Dispatch& dispatch = backend->dispatch();
    std::vector<std::string> ran;
    for (int i = 0; i < 5; ++i) {
        // The index is captured by value because each task runs after the loop has moved on; the
        // vector is shared by reference and outlives the wait below.
        dispatch.postMain([&, i] {
            ran.push_back(std::to_string(i));
            // Posted while the queue still holds the later tasks: it runs after them.
            if (i == 1)
                dispatch.postMain([&] { ran.push_back("posted by 1"); });
        });
    }
    // Six entries are five from the loop plus the one that task 1 posts while running. Waiting for
    // the count rather than a fixed time also lets the nested post arrive.
    ASSERT_TRUE(backend->runMainUntil([&] { return ran.size() == 6; }, kPatience));
    EXPECT_EQ(ran, (std::vector<std::string>{"0", "1", "2", "3", "4", "posted by 1"}));
}

TEST_F(DispatchContract, DelayedTasksRunInDueOrderAndNeverEarly) {
    Dispatch& dispatch = backend->dispatch();
    struct Run {
        std::string name;
        double late;  // how long after its due time it ran
    };
    std::vector<Run> runs;
    // Read before anything is posted, so each real due time is at or after posted + delay. A task
    // due after 0.05 s that runs 0.052 s after this point is recorded as 0.002 late, and an early
    // one comes out negative.
    const TimePoint posted = dispatch.now();
    const auto task = [&](std::string name, double delay) {
        return [&, name, delay] {
            runs.push_back({name, toSeconds(dispatch.now() - posted) - delay});
        };
    };
    // The longer delay is posted first and the immediate task last, so a queue that merely kept
    // posting order would fail the checks on names.
    dispatch.postMainAfter(seconds(0.15), task("after 0.15", 0.15));
    dispatch.postMainAfter(seconds(0.05), task("after 0.05", 0.05));
    dispatch.postMain(task("now", 0));
    ASSERT_TRUE(backend->runMainUntil([&] { return runs.size() == 3; }, kPatience));
    ASSERT_EQ(runs[0].name, "now");
    EXPECT_EQ(runs[1].name, "after 0.05");
    EXPECT_EQ(runs[2].name, "after 0.15");
    // The microsecond of slack absorbs floating-point rounding in the subtraction. There is no
    // upper bound, since running late is allowed.
    for (const Run& run : runs)
        EXPECT_GE(run.late, -1e-6) << run.name << " ran early";
}

TEST_F(DispatchContract, ANegativeOrNotANumberDelayIsDueAtOnce) {
    Dispatch& dispatch = backend->dispatch();
    std::shared_ptr<SerialQueue> queue = dispatch.makeSerialQueue("com.quillmoor.tuckly.contract");
    std::vector<std::string> ran;
    // Atomic because the serial queue's tasks may run on another thread while the main thread
    // reads the count in its wait condition. The vector needs no such care: only main-queue tasks
    // append to it.
    std::atomic<int> queueRuns{0};
    // The four delays are posted out of due order, with the not-a-number one between two real
    // delays. NaN compares false with every number, so ordering by the raw value would give that
    // task no definite place.
    dispatch.postMainAfter(seconds(0.1), [&] { ran.push_back("after 0.1"); });
    dispatch.postMainAfter(seconds(std::numeric_limits<double>::quiet_NaN()),
                           [&] { ran.push_back("not a number"); });
    dispatch.postMainAfter(seconds(0.05), [&] { ran.push_back("after 0.05"); });
    dispatch.postMainAfter(seconds(-3), [&] { ran.push_back("negative"); });
    for (double delay : {std::numeric_limits<double>::quiet_NaN(), -1.0})
        queue->postAfter(seconds(delay), [&] { ++queueRuns; });
    ASSERT_TRUE(
        backend->runMainUntil([&] { return ran.size() == 4 && queueRuns == 2; }, kPatience));
    // The two due at once run in posting order, and the delayed ones keep their order.
    EXPECT_EQ(ran,
              (std::vector<std::string>{"not a number", "negative", "after 0.05", "after 0.1"}));
}

TEST_F(DispatchContract, ACancelledDelayedTaskNeverRuns) {
    Dispatch& dispatch = backend->dispatch();
    bool cancelledRan = false;
    bool replacementRan = false;
    bool laterRan = false;
    // Both cancelled tasks in this test set the same flag, so one check at the end covers the
    // plain cancel and the cancel before replacement.
    CancelableTask pending =
        CancelableTask::postMainAfter(dispatch, seconds(0.05), [&] { cancelledRan = true; });
    EXPECT_TRUE(pending.isPending());
    pending.cancel();
    EXPECT_FALSE(pending.isPending());
    // Cancelled and replaced, as an owner does with its pending field.
    CancelableTask replaced =
        CancelableTask::postMainAfter(dispatch, seconds(0.05), [&] { cancelledRan = true; });
    replaced.cancel();
    // Assigning over the cancelled handle must leave the new task alive: the earlier cancel
    // applies to the old task only.
    replaced =
        CancelableTask::postMainAfter(dispatch, seconds(0.05), [&] { replacementRan = true; });
    // The marker is due at 0.2 s, well after the 0.05 s of the other tasks, so a cancelled task
    // that was still scheduled would have run by the time the wait ends.
    dispatch.postMainAfter(seconds(0.2), [&] { laterRan = true; });
    ASSERT_TRUE(backend->runMainUntil([&] { return laterRan; }, kPatience));
    EXPECT_FALSE(cancelledRan);
    EXPECT_TRUE(replacementRan);
    // A handle stops being pending once its task has run, not only when it is cancelled.
    EXPECT_FALSE(replaced.isPending());
}

TEST_F(DispatchContract, TimersFireUntilInvalidated) {
    Dispatch& dispatch = backend->dispatch();
    int oneShotFirings = 0;
    int repeatingFirings = 0;
    int invalidatedFirings = 0;
    bool done = false;
    std::unique_ptr<Timer> oneShot =
        dispatch.scheduleTimer(seconds(0.02), false, [&] { ++oneShotFirings; });
    // Declared before it is assigned so that the callback can capture the handle by reference and
    // invalidate the timer from inside its own firing. The callback first runs in the wait below,
    // when the handle is already set.
    std::unique_ptr<Timer> repeating;
    repeating = dispatch.scheduleTimer(seconds(0.02), true, [&] {
        if (++repeatingFirings == 3)
            repeating->invalidate();
    });
    std::unique_ptr<Timer> invalidated =
        dispatch.scheduleTimer(seconds(0.02), true, [&] { ++invalidatedFirings; });
    invalidated->invalidate();
    EXPECT_FALSE(invalidated->isValid());
    EXPECT_TRUE(oneShot->isValid());
    // 0.3 s has room for about fifteen firings at 0.02 s, so exactly three firings show that the
    // invalidation took hold, and exactly one shows that the one-shot did not repeat.
    dispatch.postMainAfter(seconds(0.3), [&] { done = true; });
    ASSERT_TRUE(backend->runMainUntil([&] { return done; }, kPatience));
    EXPECT_EQ(oneShotFirings, 1);
    EXPECT_FALSE(oneShot->isValid()) << "a one-shot timer is invalid once it has fired";
    EXPECT_EQ(repeatingFirings, 3);
    EXPECT_FALSE(repeating->isValid());
    EXPECT_EQ(invalidatedFirings, 0);
}

TEST_F(DispatchContract, DroppingTheHandleLeavesTheTimerScheduled) {
    Dispatch& dispatch = backend->dispatch();
    bool fired = false;
    // The returned handle is destroyed here, before the main loop has had a chance to run the
    // timer.
    dispatch.scheduleTimer(seconds(0.02), false, [&] { fired = true; }).reset();
    EXPECT_TRUE(backend->runMainUntil([&] { return fired; }, kPatience));
}

TEST_F(DispatchContract, ATimerIntervalOfZeroOrLessCountsAsATenthOfAMillisecond) {
    Dispatch& dispatch = backend->dispatch();
    for (double interval : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        std::vector<double> firedAfter;
        // Taken before scheduling, so the measured times can only be too long, never too short,
        // and the lower bounds below stay fair.
        const TimePoint start = dispatch.now();
        std::unique_ptr<Timer> timer;
        timer = dispatch.scheduleTimer(seconds(interval), true, [&] {
            firedAfter.push_back(toSeconds(dispatch.now() - start));
            if (firedAfter.size() == 3)
                timer->invalidate();
        });
        // The clock must reach at least 0.1, 0.2 and 0.3 ms for the three firings. Only these
        // lower bounds are checked, so late firings pass.
        ASSERT_TRUE(backend->runMainUntil([&] { return firedAfter.size() == 3; }, kPatience))
            << interval;
        // Firing k is due k intervals of 0.1 ms after scheduling, never earlier.
        for (std::size_t k = 0; k < firedAfter.size(); ++k)
            EXPECT_GE(firedAfter[k], 0.0001 * double(k + 1) - 1e-9)
                << "interval " << interval << ", firing " << k + 1;
    }
}

TEST_F(DispatchContract, SerialQueueRunsOneTaskAtATimeInOrder) {
    Dispatch& dispatch = backend->dispatch();
    std::shared_ptr<SerialQueue> queue = dispatch.makeSerialQueue("com.quillmoor.tuckly.contract");
    std::mutex mutex;
    std::vector<int> order;
    // Counts the tasks inside their body at this moment. fetch_add returns the value before the
    // addition, so anything but 0 means that another task had started and not yet finished.
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::atomic<bool> finished{false};
    for (int i = 0; i < 20; ++i) {
        queue->post([&, i] {
            if (running.fetch_add(1) != 0)
                overlapped = true;
            {
                // The lock keeps the vector intact even if tasks do overlap, so that such a
                // failure is reported through the flag instead of corrupting the list.
                std::lock_guard lock(mutex);
                order.push_back(i);
            }
            running.fetch_sub(1);
        });
    }
    // Posted last on a first-in, first-out queue, this task runs after all twenty others, and its
    // hop to the main queue ends the wait there.
    queue->post([&] { dispatch.postMain([&] { finished = true; }); });
    ASSERT_TRUE(backend->runMainUntil([&] { return finished.load(); }, kPatience));
    std::lock_guard lock(mutex);
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i)
        expected.push_back(i);
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(overlapped.load());
}

TEST_F(DispatchContract, ParallelLoopRunsEveryIterationOnceBeforeReturning) {
    Dispatch& dispatch = backend->dispatch();
    std::mutex mutex;
    // A multiset keeps repeated indices, so an iteration that ran twice shows up as a count of 2
    // instead of vanishing. The mutex is needed because iterations may run on several threads at
    // once.
    std::multiset<std::size_t> seen;
    dispatch.parallelFor(64, [&](std::size_t index) {
        std::lock_guard lock(mutex);
        seen.insert(index);
    });
    std::lock_guard lock(mutex);
    // Checked straight after the call with no wait, which is what proves that the loop blocks
    // until its work is done. A total of 64 with one of each index from 0 to 63 leaves no room for
    // a missing, repeated or out-of-range one.
    ASSERT_EQ(seen.size(), 64u);
    for (std::size_t i = 0; i < 64; ++i)
        EXPECT_EQ(seen.count(i), 1u) << i;
}

TEST_F(DispatchContract, BackgroundWorkHandsItsResultToTheMainQueue) {
    Dispatch& dispatch = backend->dispatch();
    int result = 0;
    dispatch.postBackground([&] {
        int computed = 6;
        computed *= 7;
        // The computed value is copied into the task because the local is gone by the time the
        // main queue runs it. The result is written and read on the main thread only, so a plain
        // int is enough.
        dispatch.postMain([&result, computed] { result = computed; });
    });
    ASSERT_TRUE(backend->runMainUntil([&] { return result != 0; }, kPatience));
    EXPECT_EQ(result, 42);
}

}  // namespace
}  // namespace tuckly::contract
