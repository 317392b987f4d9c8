#include "sim/model/assessment_mode.h"

namespace tuckly::sim {

namespace {
constexpr const char* kRefusedError =
    "The operation couldn’t be completed. (MenuBarClientCore.AssessmentModeError error 1.)";
constexpr const char* kInvalidatedError =
    "The operation couldn’t be completed. (MenuBarClientCore.AssessmentModeError error 2.)";
}  // namespace

AssertionId AssessmentMode::createAssertion(pid_t owner) {
    std::lock_guard lock(mutex_);
    AssertionRecord record;
    record.id = assertions_.size() + 1;
    record.owner = owner;
    assertions_.push_back(record);
    return record.id;
}

AssertionRecord* AssessmentMode::find(AssertionId id) {
    if (id == 0 || id > assertions_.size())
        return nullptr;
    return &assertions_[id - 1];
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
    return std::nullopt;
}

std::optional<std::string> AssessmentMode::completeActivation(AssertionId id, bool refuse) {
    std::lock_guard lock(mutex_);
    AssertionRecord* record = find(id);
    if (!record)
        return "unknown assertion";
    if (record->state == AssertionState::invalidated)
        return kInvalidatedError;  // ended before the system answered: never comes into force
    if (record->state != AssertionState::activating)
        return "the assertion is not being activated";
    if (refuse) {
        record->state = AssertionState::refused;
        return kRefusedError;
    }
    record->state = AssertionState::active;
    record->activationOrder = nextActivationOrder_++;
    return std::nullopt;
}

void AssessmentMode::invalidate(AssertionId id) {
    std::lock_guard lock(mutex_);
    if (AssertionRecord* record = find(id))
        record->state = AssertionState::invalidated;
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
