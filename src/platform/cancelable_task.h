#pragma once

// A delayed main-queue task that can be cancelled (DispatchWorkItem). The pending task lives
// in an owner's field; cancelling or replacing it guarantees the old body never runs.

#include <atomic>
#include <memory>
#include <utility>

#include "platform/dispatch.h"

namespace tuckly {

class CancelableTask {
  public:
    CancelableTask() = default;

    // Schedules body on the main queue after delay.
    static CancelableTask postMainAfter(Dispatch& dispatch, Duration delay, Task body) {
        CancelableTask task;
        task.cancelled_ = std::make_shared<std::atomic<bool>>(false);
        dispatch.postMainAfter(delay, [flag = task.cancelled_, body = std::move(body)] {
            if (!flag->exchange(true))
                body();
        });
        return task;
    }

    // True while the body is scheduled and neither run nor cancelled.
    bool isPending() const { return cancelled_ && !cancelled_->load(); }
    void cancel() {
        if (cancelled_)
            cancelled_->store(true);
        cancelled_.reset();
    }
    explicit operator bool() const { return cancelled_ != nullptr; }

  private:
    std::shared_ptr<std::atomic<bool>> cancelled_;
};

// Wraps a callback so that it only runs while the owner is alive.
template <class T, class F>
auto weakly(const std::shared_ptr<T>& owner, F&& body) {
    return [weak = std::weak_ptr<T>(owner), body = std::forward<F>(body)](auto&&... args) {
        if (auto strong = weak.lock())
            body(*strong, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace tuckly
