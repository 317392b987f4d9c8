#pragma once

// The parallel loop behind Dispatch::parallelFor on macOS. dispatch_apply runs only as many
// iterations at once as there are active CPUs, and GCD adds threads for blocked workers only
// after a delay; the per-app reads of a scan block on other processes' replies, so they get
// threads of their own, up to a firm bound. Plain C++ so that it is tested on every platform.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace tuckly::mac {

// Runs body(0..count-1), each index once, on up to maxThreads threads at once (the calling
// thread is one of them), and returns when every iteration has finished. If the system refuses
// a thread, the threads already running take over its share, so every index still runs.
inline void runOnThreads(std::size_t count, std::size_t maxThreads,
                         const std::function<void(std::size_t)>& body) {
    if (count == 0)
        return;
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t index = next++; index < count; index = next++)
            body(index);
    };
    const std::size_t helpers = std::min(count, std::max<std::size_t>(maxThreads, 1)) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& thread : threads)
        thread.join();
}

}  // namespace tuckly::mac
