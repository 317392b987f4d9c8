#include <gtest/gtest.h>

#include <atomic>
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
    dispatch.postMain([&] {
        events.push_back("modal begins");
        loop.runUntil([&] { return answered; });
        events.push_back("modal ends");
    });
    dispatch.postMainAfter(seconds(1), [&] {
        events.push_back("timer inside modal");
        answered = true;
    });
    int idleCalls = 0;
    loop.setIdleHandler([&] {
        ++idleCalls;
        loop.advance(seconds(1));
        return idleCalls < 5;
    });
    loop.runUntil([] { return false; });
    EXPECT_EQ(events,
              (std::vector<std::string>{"modal begins", "timer inside modal", "modal ends"}));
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
    loop.runUntil([&] { return delivered; });
    EXPECT_TRUE(onMain);
    EXPECT_EQ(total.load(), 120);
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
