#pragma once

// What the walk tests share: a walk's outcome as a GoogleTest expectation.

#include <gtest/gtest.h>

#include "walks/walk.h"

namespace tuckly::walks {

inline void expectNoViolation(const WalkOutcome& outcome) {
    EXPECT_FALSE(outcome.violation.has_value())
        << outcome.violation->invariant << " broke after action " << outcome.violation->action
        << " of " << outcome.walk.actions.size() << ": " << outcome.violation->message;
}

}  // namespace tuckly::walks
