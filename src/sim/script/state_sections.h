#pragma once

// The answer to `state`: what the simulated Mac and the app show now, one section per key,
// each written by its own function. Later work adds a section by adding a row to the table.
// Reading the state changes nothing (the stored defaults are read from their file as it is).

#include <string_view>
#include <vector>

#include "platform/time.h"
#include "sim/script/json_fields.h"

namespace tuckly {
class StatusController;
}

namespace tuckly::sim {

class Machine;

struct StateSources {
    Machine& machine;
    // The running app's status controller; none when no app runs or it is still launching.
    const StatusController* controller = nullptr;
};

struct StateSection {
    std::string_view name;
    OrderedJson (*write)(const StateSources& sources);
};

// Every section, in the order `state` lists them.
const std::vector<StateSection>& stateSections();

OrderedJson stateToJson(Machine& machine);

// A moment of mock time in seconds, rounded to the microsecond, so that a sum of steps reads
// as it was written (0.8, not 0.7999999999999999).
double secondsForAnswer(TimePoint time);

}  // namespace tuckly::sim
