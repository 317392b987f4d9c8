#pragma once

// The system side of the restricted menu-bar mode (the assessment-mode assertions of the
// private MenuBarClientCore framework). Assertions are created by app processes, come into
// force when their asynchronous activation succeeds and leave it when invalidated. While any is
// in force, the one activated last decides what stays on the menu bar (see menu_bar_layout.h).
// Safe from any thread: activations complete on background work.

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/time.h"

namespace tuckly::sim {

struct AssessmentConfiguration {
    std::vector<int> allowedSystemItems;  // system item codes, as given
    std::vector<std::string> allowedBundleIdentifiers;
    friend bool operator==(const AssessmentConfiguration&,
                           const AssessmentConfiguration&) = default;
};

enum class AssertionState {
    created,      // made, never activated
    activating,   // activation requested, the system has not answered yet
    active,       // in force (unless a later one is)
    refused,      // the system answered the activation with an error
    invalidated,  // ended by its owner, or by the system when its process died
};

using AssertionId = std::uint64_t;

struct AssertionRecord {
    AssertionId id = 0;
    pid_t owner = 0;
    AssertionState state = AssertionState::created;
    std::optional<AssessmentConfiguration> configuration;
    std::uint64_t activationOrder = 0;  // larger: activated later
    bool endedBySystem = false;         // invalidated because its process ended
    bool answered = false;              // the system has answered its activation
};

class AssessmentMode {
  public:
    AssertionId createAssertion(pid_t owner);
    // Marks the start of an activation. An error when the assertion is unknown, already
    // activated or invalidated.
    std::optional<std::string> beginActivation(AssertionId id, AssessmentConfiguration config);
    // The system's answer: none when the assertion is now in force, else the error handed to
    // the completion handler. `refuse` is the fault switch at the time of the request.
    std::optional<std::string> completeActivation(AssertionId id, bool refuse);
    void invalidate(AssertionId id);
    // Ends every assertion of a process that is gone; returns how many were still in force or
    // pending.
    int endAssertionsOf(pid_t owner);

    // The configuration of the assertion in force, none when nothing restricts the bar.
    std::optional<AssessmentConfiguration> configurationInForce() const;
    std::optional<AssertionRecord> assertionInForce() const;
    // The assertions that are not over (made, activating, in force, or ended but still waiting
    // for the system's answer) and the last kEndedKept that are, in the order they were made.
    std::vector<AssertionRecord> assertions() const;
    // Grows with every change of any assertion.
    std::uint64_t revision() const { return revision_; }

    // How many assertions that are over stay listed: a run that re-applies its restriction
    // again and again costs no more memory than a short one.
    static constexpr std::size_t kEndedKept = 16;

  private:
    AssertionRecord* find(AssertionId id);
    // After a change (with mutex_ held): forgets the oldest assertions that are over beyond
    // kEndedKept.
    void changed();

    mutable std::mutex mutex_;
    std::vector<AssertionRecord> assertions_;
    AssertionId nextId_ = 1;
    std::uint64_t nextActivationOrder_ = 1;
    std::atomic<std::uint64_t> revision_{0};
};

}  // namespace tuckly::sim
