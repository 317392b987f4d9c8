#pragma once

// Which main-thread work a running loop may deliver, as the Mac decides it (see run_loop.h):
// the modes of the loops running now, innermost last, and whether a main-queue block is
// running. Main thread only; both run-loop drivers keep one.

#include <vector>

namespace tuckly::sim {

// What main-thread work stands for.
enum class MainWork {
    event,      // an event or another delivery of the system (a script's command): every mode
    mainQueue,  // a GCD main-queue block: every mode, one at a time
    timer,      // a default-mode NSTimer: only while no modal loop runs
};

// The run-loop mode of a loop.
enum class LoopMode {
    defaultMode,    // the application's own loop (NSApplication run)
    modalPanel,     // an alert's runModal
    eventTracking,  // a menu being tracked (a status menu's performClick)
};

class LoopModes {
  public:
    bool admits(MainWork work) const {
        switch (work) {
            case MainWork::event:
                return true;
            case MainWork::mainQueue:
                return runningMainQueueBlocks_ == 0;
            case MainWork::timer:
                return modes_.empty() || modes_.back() == LoopMode::defaultMode;
        }
        return true;
    }

    // While a loop runs in a mode.
    class Loop {
      public:
        Loop(LoopModes& modes, LoopMode mode) : modes_(modes) { modes_.modes_.push_back(mode); }
        ~Loop() { modes_.modes_.pop_back(); }
        Loop(const Loop&) = delete;
        Loop& operator=(const Loop&) = delete;

      private:
        LoopModes& modes_;
    };

    // While a piece of work runs (and any loop it opens).
    class Running {
      public:
        Running(LoopModes& modes, MainWork work)
            : modes_(modes), mainQueue_(work == MainWork::mainQueue) {
            if (mainQueue_)
                ++modes_.runningMainQueueBlocks_;
        }
        ~Running() {
            if (mainQueue_)
                --modes_.runningMainQueueBlocks_;
        }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

      private:
        LoopModes& modes_;
        bool mainQueue_;
    };

  private:
    std::vector<LoopMode> modes_;
    int runningMainQueueBlocks_ = 0;
};

}  // namespace tuckly::sim
