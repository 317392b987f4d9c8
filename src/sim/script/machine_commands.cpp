// fault, advance and state: the switches of the simulated Mac, its clock and what it shows.

#include "sim/machine.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim/script/fault_switches.h"
#include "sim/script/script_commands.h"
#include "sim/script/state_sections.h"

namespace tuckly::sim {

namespace {

// One step of mock time at most: every timer that falls due runs, so a huge step would run a
// repeating timer without end.
constexpr double kLongestAdvanceSeconds = 24 * 60 * 60;

}  // namespace

void runFault(ScriptSession& session, CommandCall& call) {
    Machine& machine = session.machine();
    const FaultConfig faults = withFaults(machine.faults(), call.args());
    machine.setFaults(faults);
    call.reply()["faults"] = faultsToJson(faults);
}

void runAdvance(ScriptSession& session, CommandCall& call) {
    const JsonFields& args = call.args();
    const double step = args.number("seconds");
    if (step < 0 || step > kLongestAdvanceSeconds)
        args.fail("seconds", "expected a number of seconds from 0 to 86400");
    session.loop().advance(seconds(step));
    call.reply()["time"] = secondsForAnswer(session.loop().now());
}

void runState(ScriptSession& session, CommandCall& call) {
    call.reply()["state"] = stateToJson(session.machine());
}

}  // namespace tuckly::sim
