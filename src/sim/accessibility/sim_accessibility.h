#pragma once

// The Accessibility API of one process over the simulated menu bar (see ax_tree.h).
//
// The trust check with the prompt option shows the system's prompt while the app is not
// trusted (permission_prompts.h); the answer counts from the next check.
//
// How other processes answer:
//  - without the permission every request fails at once with kAXErrorAPIDisabled;
//  - each request to an app takes its latencyMs (RunLoop::sleepFor: mock time on the request's
//    timeline, real time under the real-time driver); a hung app (or one past the requests it
//    answers before stalling), or one slower than the messaging timeout, makes the request wait
//    out the timeout and fail with kAXErrorCannotComplete;
//  - the timeout is the one set on the element object the request goes through, else the
//    system's 6 s: as on macOS, an element read from another does not take over its timeout;
//  - the answer reflects the desktop after that wait, so an app that quit meanwhile answers
//    with an error;
//  - every request that reaches an app is counted as one it answered (activity_counters.h);
//  - "AXPress" on an item records the press and opens the owner's menu under the item, unless
//    the press fault is on.
// Safe from any thread: each request takes its snapshot of the desktop, whose components lock
// themselves, and never sleeps while holding a lock.

#include "platform/accessibility.h"
#include "sim/accessibility/ax_tree.h"
#include "sim/model/desktop.h"

namespace tuckly::sim {

// How long a request waits when no messaging timeout was set, as on macOS.
inline constexpr double kDefaultMessagingTimeoutSeconds = 6.0;

class SimAccessibility final : public Accessibility {
  public:
    // requester: where the process's trust checks are counted; none counts nothing.
    explicit SimAccessibility(Desktop& desktop, ProcessActivity* requester = nullptr)
        : desktop_(desktop), requester_(requester) {}

    bool isProcessTrusted() override;
    bool isProcessTrustedWithPrompt() override;
    AXElementRef createApplication(pid_t pid) override;
    AXError setMessagingTimeout(const AXElementRef& element, float seconds) override;
    AXCopyResult copyAttributeValue(const AXElementRef& element,
                                    const std::string& attribute) override;
    AXError performAction(const AXElementRef& element, const std::string& action) override;
    AXElementResult copyElementAtPosition(const AXElementRef& application, float x,
                                          float y) override;

  private:
    // Waits as the element's process would; an error when it does not answer.
    std::optional<AXError> awaitAnswer(const SimElement& element);
    BarSnapshot snapshot() const;
    bool trusted() const { return desktop_.permissions().accessibility; }

    Desktop& desktop_;
    ProcessActivity* requester_;
};

}  // namespace tuckly::sim
