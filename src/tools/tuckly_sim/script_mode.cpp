#include "script_mode.h"

#include <iostream>
#include <optional>
#include <variant>

#include "demo.h"
#include "machine_options.h"
#include "sim/machine.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim/script/script_commands.h"
#include "sim/script/script_session.h"

namespace tuckly::tool {

namespace {

struct Options {
    MachineOptions machine;
    bool demo = false;
};

// Options, or a message saying what is wrong with them.
std::variant<Options, std::string> parseOptions(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--demo") {
            options.demo = true;
        } else if (isMachineOption(arg)) {
            if (auto message = takeMachineOption(args, i, options.machine))
                return *message;
        } else {
            return "unknown option \"" + arg + "\"";
        }
    }
    return options;
}

int run(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
    auto desktop =
        desktopFor(options.machine, options.demo ? demoDesktop() : sim::DesktopConfig::builtIn());
    if (auto* message = std::get_if<std::string>(&desktop)) {
        err << "tuckly-sim: " << *message << "\n";
        return 1;
    }
    const MachineRoot root(options.machine);
    if (const auto problem = root.problem()) {
        err << "tuckly-sim: " << *problem << "\n";
        return 1;
    }

    sim::MockRunLoop loop;
    sim::Machine machine(loop, std::move(std::get<sim::DesktopConfig>(desktop)), root.path());
    if (options.demo)
        return runDemo(loop, machine, out);
    sim::ScriptSession session(loop, machine, sim::linesFrom(in), sim::jsonLinesTo(out),
                               sim::scriptCommands());
    session.run();
    return 0;
}

}  // namespace

int runScriptMode(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                  std::ostream& err) {
    auto parsed = parseOptions(args);
    if (auto* message = std::get_if<std::string>(&parsed)) {
        err << "tuckly-sim script: " << *message
            << " (usage: tuckly-sim script [--desktop FILE] [--root DIR] [--demo])\n";
        return 2;
    }
    try {
        return run(std::get<Options>(parsed), in, out, err);
    } catch (const std::exception& failure) {
        err << "tuckly-sim: " << failure.what() << "\n";
        return 1;
    }
}

}  // namespace tuckly::tool
