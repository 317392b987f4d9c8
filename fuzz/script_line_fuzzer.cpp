// The script mode's command lines: any bytes as the lines `tuckly-sim script` reads, carried
// out on the built-in desktop under mock time. Every line must get exactly one answer and no
// command may bring the simulator or the app down.
//
// Left out, because they reach beyond the scratch folder or real time: `screenshot` (its path
// is a real path in script mode), `wait` (waits in real time for real processes) and the
// Settings window's uninstall (starts real processes). `advance` moves at most 10 minutes per
// command here, so that an input costs milliseconds, not the minutes of a whole day of timers.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "sim/machine.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim/script/script_commands.h"
#include "sim/script/script_session.h"

namespace {

using tuckly::sim::CommandCall;
using tuckly::sim::CommandEntry;
using tuckly::sim::CommandFailure;
using tuckly::sim::ScriptSession;

constexpr double kLongestFuzzedAdvance = 600;

void runBoundedAdvance(ScriptSession& session, CommandCall& call) {
    const auto& args = call.args();
    if (args.has("seconds") && args.value("seconds").is_number() &&
        args.value("seconds").get<double>() > kLongestFuzzedAdvance)
        throw CommandFailure("not fuzzed: an advance beyond 10 minutes");
    tuckly::sim::runAdvance(session, call);
}

void runSettingsWithoutUninstall(ScriptSession& session, CommandCall& call) {
    if (call.args().has("action") && call.args().value("action") == "uninstall")
        throw CommandFailure("not fuzzed: the uninstall starts real processes");
    tuckly::sim::runSettings(session, call);
}

const std::vector<CommandEntry>& fuzzedCommands() {
    static const std::vector<CommandEntry> commands = [] {
        std::vector<CommandEntry> table;
        for (const CommandEntry& entry : tuckly::sim::scriptCommands()) {
            if (entry.name == "screenshot" || entry.name == "wait")
                continue;
            CommandEntry fuzzed = entry;
            if (entry.name == "advance")
                fuzzed.run = runBoundedAdvance;
            else if (entry.name == "settings")
                fuzzed.run = runSettingsWithoutUninstall;
            table.push_back(fuzzed);
        }
        return table;
    }();
    return commands;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    std::size_t lines = 0;
    std::size_t answers = 0;
    std::size_t blank = 0;
    auto source = tuckly::sim::linesFrom(input);
    auto counted = [&]() -> std::optional<std::string> {
        auto line = source();
        if (line) {
            ++lines;
            if (line->find_first_not_of(" \t\r\n") == std::string::npos)
                ++blank;
        }
        return line;
    };
    {
        tuckly::sim::MockRunLoop loop;
        tuckly::sim::Machine machine(loop, tuckly::sim::DesktopConfig::builtIn(),
                                     tuckly::fuzz::emptyScratchFolder());
        ScriptSession session(
            loop, machine, counted, [&answers](const tuckly::sim::OrderedJson&) { ++answers; },
            fuzzedCommands());
        session.run();
    }
    // One answer for each line that is not blank.
    if (answers != lines - blank)
        __builtin_trap();
    return 0;
}
