#include "sim/ports/sim_application.h"

namespace tuckly::sim {

SimApplication::SimApplication(Desktop& desktop, std::function<void()> onTerminate)
    : desktop_(desktop), onTerminate_(std::move(onTerminate)) {}

void SimApplication::run() {
    if (running_ || terminated_)
        return;
    running_ = true;
    if (delegate_)
        delegate_->applicationDidFinishLaunching();
    desktop_.runLoop().runUntil(LoopMode::defaultMode, [this] { return terminated_; });
    running_ = false;
}

void SimApplication::terminate() {
    if (terminated_)
        return;
    if (delegate_)
        delegate_->applicationWillTerminate();
    terminated_ = true;
    if (onTerminate_)
        onTerminate_();
}

}  // namespace tuckly::sim
