#include "sim/model/assessment_mode.h"

#include <algorithm>

namespace tuckly::sim {

namespace {
constexpr const char* kRefusedError =
    "The operation couldn’t be completed. (MenuBarClientCore.AssessmentModeError error 1.)";
constexpr const char* kInvalidatedError =
    "The operation couldn’t be completed. (MenuBarClientCore.AssessmentModeError error 2.)";

// Over: it can never be in force again and no answer of the system is still to come for it.
bool isOver(const AssertionRecord& record) {
    return record.state == AssertionState::refused ||
           (record.state == AssertionState::invalidated &&
            (record.answered || !record.configuration));
}
}  // namespace

AssertionId AssessmentMode::createAssertion(pid_t owner) {
    std::lock_guard lock(mutex_);
    AssertionRecord record;
    record.id = nextId_++;
    record.owner = owner;
    assertions_.push_back(record);
    changed();
    return record.id;
}

AssertionRecord* AssessmentMode::find(AssertionId id) {
    auto found = std::find_if(assertions_.begin(), assertions_.end(),
                              [id](const AssertionRecord& record) { return record.id == id; });
    return found == assertions_.end() ? nullptr : &*found;
}

void AssessmentMode::changed() {
    ++revision_;
    std::size_t over =
        static_cast<std::size_t>(std::count_if(assertions_.begin(), assertions_.end(), isOver));
    for (auto record = assertions_.begin(); over > kEndedKept && record != assertions_.end();) {
        if (isOver(*record)) {
            record = assertions_.erase(record);
            --over;
        } else {
            ++record;
        }
    }
}

std::optional<std::string> AssessmentMode::beginActivation(AssertionId id,
                                                           AssessmentConfiguration config) {
    std::lock_guard lock(mutex_);
    AssertionRecord* record = find(id);
    if (!record)
        return "unknown assertion";
    if (record->state != AssertionState::created)
        return "the assertion was already activated or has ended";
    record->state = AssertionState::activating;
    record->configuration = std::move(config);
    changed();
    return std::nullopt;
}

std::optional<std::string> AssessmentMode::completeActivation(AssertionId id, bool refuse) {
    std::lock_guard lock(mutex_);
    AssertionRecord* record = find(id);
    if (!record)
        return "unknown assertion";
    if (record->state == AssertionState::invalidated) {
        record->answered = true;
        changed();
        return kInvalidatedError;  // ended before the system answered: never comes into force
    }
    if (record->state != AssertionState::activating)
        return "the assertion is not being activated";
    record->answered = true;
    if (refuse) {
        record->state = AssertionState::refused;
        changed();
        return kRefusedError;
    }
    record->state = AssertionState::active;
    record->activationOrder = nextActivationOrder_++;
    changed();
    return std::nullopt;
}

void AssessmentMode::invalidate(AssertionId id) {
    std::lock_guard lock(mutex_);
    if (AssertionRecord* record = find(id)) {
        record->state = AssertionState::invalidated;
        changed();
    }
}

int AssessmentMode::endAssertionsOf(pid_t owner) {
    std::lock_guard lock(mutex_);
    int ended = 0;
    for (auto& record : assertions_) {
        if (record.owner != owner)
            continue;
        if (record.state == AssertionState::active || record.state == AssertionState::activating) {
            record.state = AssertionState::invalidated;
            record.endedBySystem = true;
            ++ended;
        } else if (record.state == AssertionState::created) {
            record.state = AssertionState::invalidated;
        }
    }
    changed();
    return ended;
}

std::optional<AssertionRecord> AssessmentMode::assertionInForce() const {
    std::lock_guard lock(mutex_);
    const AssertionRecord* latest = nullptr;
    for (const auto& record : assertions_) {
        if (record.state == AssertionState::active &&
            (!latest || record.activationOrder > latest->activationOrder))
            latest = &record;
    }
    if (!latest)
        return std::nullopt;
    return *latest;
}

std::optional<AssessmentConfiguration> AssessmentMode::configurationInForce() const {
    auto record = assertionInForce();
    if (!record)
        return std::nullopt;
    return record->configuration;
}

std::vector<AssertionRecord> AssessmentMode::assertions() const {
    std::lock_guard lock(mutex_);
    return assertions_;
}

}  // namespace tuckly::sim
