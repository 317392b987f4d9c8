#include "mac/parallel_threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace tuckly::mac {
namespace {

TEST(ParallelThreadsTest, RunsEveryIndexExactlyOnce) {
    for (std::size_t maxThreads : {0u, 1u, 3u, 64u}) {
        std::vector<std::atomic<int>> runs(257);
        runOnThreads(runs.size(), maxThreads, [&](std::size_t i) { ++runs[i]; });
        for (std::size_t i = 0; i < runs.size(); ++i)
            ASSERT_EQ(runs[i].load(), 1) << "index " << i << ", maxThreads " << maxThreads;
    }
    bool called = false;
    runOnThreads(0, 8, [&](std::size_t) { called = true; });
    EXPECT_FALSE(called);
}

// Each iteration waits until all of them have started, as reads that block on other processes'
// replies would. They can only all start if they overlap, beyond this machine's core count.
TEST(ParallelThreadsTest, BlockedIterationsOverlapBeyondTheCoreCount) {
    const std::size_t count = std::max(16u, 4 * std::thread::hardware_concurrency());
    std::mutex mutex;
    std::condition_variable allStarted;
    std::size_t started = 0;
    std::atomic<std::size_t> sawEveryone{0};
    // The deadline only keeps a loop that runs them one by one from hanging the suite.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    runOnThreads(count, 64, [&](std::size_t) {
        std::unique_lock lock(mutex);
        if (++started == count)
            allStarted.notify_all();
        if (allStarted.wait_until(lock, deadline, [&] { return started == count; }))
            ++sawEveryone;
    });
    EXPECT_EQ(sawEveryone.load(), count);
}

TEST(ParallelThreadsTest, NeverRunsMoreThanTheBoundAtOnce) {
    std::atomic<int> running{0};
    std::atomic<int> peak{0};
    runOnThreads(60, 4, [&](std::size_t) {
        const int now = ++running;
        int seen = peak.load();
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        --running;
    });
    EXPECT_LE(peak.load(), 4);
}

TEST(ParallelThreadsTest, ABoundOfOneRunsOnTheCallingThread) {
    std::set<std::thread::id> threads;
    runOnThreads(10, 1, [&](std::size_t) { threads.insert(std::this_thread::get_id()); });
    EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
}

}  // namespace
}  // namespace tuckly::mac
