#pragma once

// What the simulator page sees change. The main thread publishes the whole `state` answer
// whenever the loop settles; a new version is kept only when something besides the clock
// changed. A state with a change still on its way (the app hides and the system has not put
// the hiding in force yet) is held back until the next one replaces it, or for `longestHold`
// at most: a page never shows "hidden" over a bar that still shows every item. Event streams,
// each on a thread of its own, wait for what they have not seen yet: the newest state and the
// log lines written since they last looked (the timeline), and how many streams are open (the
// pages that follow the simulator, whichever browser they are in).

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sim/script/json_fields.h"

namespace tuckly::sim {

class StateFeed {
  public:
    // How far one event stream has read.
    struct Cursor {
        std::uint64_t version = 0;
        std::uint64_t stateVersion = 0;
        std::size_t logLines = 0;
        std::size_t openStreams = 0;
    };

    // What a stream has not seen yet, as JSON text.
    struct Update {
        std::optional<std::string> state;  // the state without its log; none when unchanged
        std::uint64_t revision = 0;        // counts the states kept: the newest one's number
        std::vector<std::string> newLogLines;
        std::optional<std::size_t> openStreams;  // none when unchanged
    };

    // The longest a state on its way is held back: a few times the system's usual answer.
    static constexpr std::chrono::milliseconds kLongestHold{500};

    explicit StateFeed(std::chrono::milliseconds longestHold = kLongestHold);

    // Main thread: keeps the state when it differs from the last one in more than its time
    // (holding it back while a change is on its way). Returns whether it did.
    bool publish(OrderedJson state);

    // Any thread. Waits up to `timeout` for a version the cursor has not seen and moves the
    // cursor past it. An empty update when the time ran out, none once the feed is closed and
    // the cursor has seen everything.
    std::optional<Update> next(Cursor& cursor, std::chrono::milliseconds timeout);

    // Any thread: an event stream opens or ends. Every stream hears the new count.
    void streamOpened();
    void streamEnded();

    // Ends every stream once it has what was published before: waiting ones return at once.
    // Safe from any thread.
    void close();

    std::uint64_t version() const;

  private:
    struct Held {
        std::string comparable;
        std::string state;
        std::chrono::steady_clock::time_point until;
    };

    // With the mutex held: the held state becomes the newest one.
    void releaseHeld();

    const std::chrono::milliseconds longestHold_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t version_ = 0;       // moves with every change
    std::uint64_t stateVersion_ = 0;  // moves when more than the log changed
    std::string comparable_;          // the state without time and log, to tell a change
    std::string state_;               // the state without its log
    std::vector<std::string> logLines_;
    std::size_t openStreams_ = 0;
    std::optional<Held> held_;
    bool closed_ = false;
};

}  // namespace tuckly::sim
