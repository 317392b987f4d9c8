#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/cancelable_task.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim/runloop/process_dispatch.h"
#include "sim/runloop/real_run_loop.h"

namespace tuckly::sim {
namespace {

TEST(MockRunLoop, DelayedWorkRunsInTimeOrderOnlyWhenTimeMoves) {
    MockRunLoop loop;
    ProcessDispatch dispatch(loop);
    std::vector<int> order;
    dispatch.postMainAfter(seconds(0.5), [&] { order.push_back(2); });
    dispatch.postMainAfter(seconds(0.25), [&] { order.push_back(1); });
    dispatch.postMain([&] { order.push_back(0); });

    loop.runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{0}));
    loop.advance(seconds(0.3));
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    loop.advance(seconds(0.2));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_DOUBLE_EQ(toSeconds(loop.now()), 0.5);
}

TEST(MockRunLoop, CancelledTaskNeverRuns) {
    MockRunLoop loop;
    ProcessDispatch dispatch(loop);
    int runs = 0;
    auto task = CancelableTask::postMainAfter(dispatch, seconds(0.25), [&] { ++runs; });
    EXPECT_TRUE(task.isPending());
    task.cancel();
    loop.advance(seconds(1));
    EXPECT_EQ(runs, 0);
}

TEST(MockRunLoop, RepeatingTimerFiresFromItsFireDateUntilInvalidated) {
    MockRunLoop loop;
    ProcessDispatch dispatch(loop);
    std::vector<double> fired;
    auto timer =
        dispatch.scheduleTimer(seconds(3), true, [&] { fired.push_back(toSeconds(loop.now())); });
    loop.advance(seconds(10));
    EXPECT_EQ(fired, (std::vector<double>{3, 6, 9}));
    timer->invalidate();
    loop.advance(seconds(10));
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_FALSE(timer->isValid());
}

TEST(MockRunLoop, BackgroundLatencyMovesOnlyTheWorksOwnTimeline) {
    MockRunLoop loop;
    ProcessDispatch dispatch(loop);
    auto queue = dispatch.makeSerialQueue("scan");
    std::vector<double> delivered;
    for (int i = 0; i < 2; ++i) {
        queue->post([&] {
            loop.sleepFor(seconds(0.1));
            dispatch.postMain([&] { delivered.push_back(toSeconds(loop.now())); });
        });
    }
    loop.runUntilIdle();
    EXPECT_TRUE(delivered.empty());
    EXPECT_DOUBLE_EQ(toSeconds(loop.now()), 0);
    loop.advance(seconds(1));
    // Serial: the second task starts when the first has finished on the timeline.
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_NEAR(delivered[0], 0.1, 1e-9);
    EXPECT_NEAR(delivered[1], 0.2, 1e-9);
}

TEST(MockRunLoop, ParallelForEndsWithItsSlowestIteration) {
    MockRunLoop loop;
    ProcessDispatch dispatch(loop);
    auto queue = dispatch.makeSerialQueue("scan");
    double finishedAt = -1;
    queue->post([&] {
        dispatch.parallelFor(4,
                             [&](std::size_t i) { loop.sleepFor(seconds(0.01 * double(i + 1))); });
        finishedAt = toSeconds(loop.now());
    });
    loop.runUntilIdle();
    EXPECT_NEAR(finishedAt, 0.04, 1e-9);
}

TEST(MockRunLoop, NestedLoopKeepsDeliveringUntilItsConditionHolds) {
    MockRunLoop loop;
    ProcessDispatch dispatch(loop);
    bool answered = false;
    std::vector<std::string> events;
    // A click opens the alert: the main queue is free, so a delayed task runs inside it.
    loop.postMain(loop.now(), MainWork::event, [&] {
        events.push_back("modal begins");
        loop.runUntil(LoopMode::modalPanel, [&] { return answered; });
        events.push_back("modal ends");
    });
    dispatch.postMainAfter(seconds(1), [&] {
        events.push_back("delayed task inside modal");
        answered = true;
    });
    int idleCalls = 0;
    loop.setIdleHandler([&] {
        ++idleCalls;
        loop.advance(seconds(1));
        return idleCalls < 5;
    });
    loop.runUntil(LoopMode::defaultMode, [] { return false; });
    EXPECT_EQ(events, (std::vector<std::string>{"modal begins", "delayed task inside modal",
                                                "modal ends"}));
}

// What a modal loop delivers, as on the Mac: default-mode timers wait for it to end and then
// fire once for the intervals they missed; main-queue and delayed tasks run inside it, unless
// the loop was opened from a main-queue block (the main queue is serial); events always run.
TEST(MockRunLoop, ModalLoopsHoldDefaultModeTimersAndABusyMainQueue) {
    struct Case {
        const char* name;
        LoopMode mode;
        MainWork opener;  // what opens the modal loop at 0.5 s
        std::vector<double> timerFires;
        std::vector<double> taskRuns;  // a task posted at 0 for 1.5 s, one posted at 2 for now
    };
    const std::vector<Case> cases{
        {"alert from a click", LoopMode::modalPanel, MainWork::event, {3.7, 4, 5}, {1.5, 2}},
        {"menu from a click", LoopMode::eventTracking, MainWork::event, {3.7, 4, 5}, {1.5, 2}},
        {"alert from a timer", LoopMode::modalPanel, MainWork::timer, {3.7, 4, 5}, {1.5, 2}},
        {"alert from dispatch_after",
         LoopMode::modalPanel,
         MainWork::mainQueue,
         {3.7, 4, 5},
         {3.7, 3.7}},
    };
    for (const Case& c : cases) {
        MockRunLoop loop;
        ProcessDispatch dispatch(loop);
        std::vector<double> timerFires;
        std::vector<double> taskRuns;
        auto at = [&](std::vector<double>& into) { into.push_back(toSeconds(loop.now())); };
        auto timer = dispatch.scheduleTimer(seconds(1), true, [&] { at(timerFires); });
        dispatch.postMainAfter(seconds(1.5), [&] { at(taskRuns); });

        // The modal loop stays open until an event (a person's answer) closes it at 3.7 s.
        bool answered = false;
        std::vector<double> eventRuns;
        loop.postMain(seconds(0.5) + TimePoint{}, c.opener, [&] {
            loop.postMain(loop.now() + seconds(1.5), MainWork::mainQueue,
                          [&] { at(taskRuns); });  // for 2 s, posted from inside
            loop.runUntil(c.mode, [&] { return answered; });
        });
        loop.postMain(TimePoint{} + seconds(3), MainWork::event, [&] { at(eventRuns); });
        loop.postMain(TimePoint{} + seconds(3.7), MainWork::event, [&] { answered = true; });
        loop.setIdleHandler([&] {
            loop.advance(seconds(0.1));
            return toSeconds(loop.now()) < 10;
        });
        loop.runUntil(LoopMode::defaultMode, [&] { return toSeconds(loop.now()) >= 5.2; });

        ASSERT_EQ(timerFires.size(), c.timerFires.size()) << c.name;
        for (std::size_t i = 0; i < timerFires.size(); ++i)
            EXPECT_NEAR(timerFires[i], c.timerFires[i], 1e-9) << c.name << " fire " << i;
        ASSERT_EQ(taskRuns.size(), c.taskRuns.size()) << c.name;
        for (std::size_t i = 0; i < taskRuns.size(); ++i)
            EXPECT_NEAR(taskRuns[i], c.taskRuns[i], 1e-9) << c.name << " task " << i;
        EXPECT_EQ(eventRuns, (std::vector<double>{3})) << c.name << ": events always run";
        timer->invalidate();
    }
}

TEST(NextFireDate, ARepeatingTimerKeepsItsScheduleAfterFiringLate) {
    const TimePoint start{};
    struct Case {
        double fired, interval, now, next;
    };
    for (const Case& c : {Case{3, 3, 3, 6}, Case{3, 3, 3.1, 6}, Case{3, 3, 10.5, 12},
                          Case{3, 3, 12, 15}, Case{1, 0.4, 2.2, 2.6}, Case{1, 0, 2, 2}}) {
        EXPECT_NEAR(toSeconds(nextFireDate(start + seconds(c.fired), seconds(c.interval),
                                           start + seconds(c.now))),
                    c.next, 1e-9)
            << c.fired << " every " << c.interval << " at " << c.now;
    }
}

TEST(ProcessDispatch, WorkOfAShutDownProcessIsDropped) {
    MockRunLoop loop;
    int runs = 0;
    {
        ProcessDispatch dispatch(loop);
        dispatch.postMainAfter(seconds(1), [&] { ++runs; });
        auto timer = dispatch.scheduleTimer(seconds(0.5), true, [&] { ++runs; });
        dispatch.shutdown();
    }
    loop.advance(seconds(5));
    EXPECT_EQ(runs, 0);
}

TEST(RealRunLoop, BackgroundResultsComeBackToTheMainThread) {
    RealRunLoop loop;
    ProcessDispatch dispatch(loop);
    auto queue = dispatch.makeSerialQueue("scan");
    std::atomic<int> total{0};
    bool delivered = false;
    bool onMain = false;
    queue->post([&] {
        dispatch.parallelFor(16, [&](std::size_t i) {
            loop.sleepFor(seconds(0.01));
            total += int(i);
        });
        dispatch.postMain([&] {
            onMain = loop.isMainThread();
            delivered = true;
        });
    });
    loop.runUntil(LoopMode::defaultMode, [&] { return delivered; });
    EXPECT_TRUE(onMain);
    EXPECT_EQ(total.load(), 120);
    dispatch.shutdown();
}

// The same rule in real time: a menu opened by a click holds a repeating timer back and lets a
// delayed task run; once the menu closes the timer fires once, not once per missed interval.
// An alert opened from a main-queue block holds the other main-queue work until it closes.
TEST(RealRunLoop, ModalLoopsHoldDefaultModeTimersAndABusyMainQueue) {
    RealRunLoop loop;
    ProcessDispatch dispatch(loop);
    int fires = 0;
    int firesWhileOpen = 0;
    bool open = false;
    bool delayedRanWhileOpen = false;
    auto timer = dispatch.scheduleTimer(seconds(0.5), true, [&] {
        ++fires;
        if (open)
            ++firesWhileOpen;
    });
    dispatch.postMainAfter(seconds(0.3), [&] { delayedRanWhileOpen = open; });
    bool closed = false;
    loop.postMain(loop.now(), MainWork::event, [&] {
        open = true;
        loop.runUntil(LoopMode::eventTracking, [&] { return closed; });
        open = false;
    });
    loop.postMain(loop.now() + seconds(1.6), MainWork::event, [&] { closed = true; });
    loop.runUntil(LoopMode::defaultMode, [&] { return closed && !open && fires > 0; });
    EXPECT_EQ(firesWhileOpen, 0);
    EXPECT_TRUE(delayedRanWhileOpen);
    // Work due now runs after everything due earlier: a burst of missed fires would come first.
    bool markerRan = false;
    loop.postMain(loop.now(), MainWork::event, [&] { markerRan = true; });
    loop.runUntil(LoopMode::defaultMode, [&] { return markerRan; });
    EXPECT_EQ(fires, 1);
    timer->invalidate();

    // An alert opened from dispatch_after: the main queue waits, events do not.
    bool answered = false;
    bool queuedRanWhileOpen = false;
    bool queuedRan = false;
    dispatch.postMain([&] {
        open = true;
        dispatch.postMain([&] {
            queuedRanWhileOpen = open;
            queuedRan = true;
        });
        loop.runUntil(LoopMode::modalPanel, [&] { return answered; });
        open = false;
    });
    loop.postMain(loop.now() + seconds(0.2), MainWork::event, [&] { answered = true; });
    loop.runUntil(LoopMode::defaultMode, [&] { return queuedRan; });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(queuedRanWhileOpen);
    dispatch.shutdown();
}

TEST(RealRunLoop, ParallelIterationsOverlapBeyondTheCoreCount) {
    RealRunLoop loop;
    const auto start = loop.now();
    loop.parallelFor(32, [&](std::size_t) { loop.sleepFor(seconds(0.05)); });
    // 32 sleeps of 50 ms one after another would take 1.6 s.
    EXPECT_LT(toSeconds(loop.now() - start), 1.0);
}

}  // namespace
}  // namespace tuckly::sim
