#include "script_mode.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <variant>

#include "demo.h"
#include "sim/desktop_file.h"
#include "sim/machine.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim/script/script_commands.h"
#include "sim/script/script_session.h"
#include "temporary_root.h"

namespace tuckly::tool {

namespace fs = std::filesystem;

namespace {

struct Options {
    std::optional<fs::path> desktop;
    std::optional<fs::path> root;
    bool demo = false;
};

// Options, or a message saying what is wrong with them.
std::variant<Options, std::string> parseOptions(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--desktop" || arg == "--root") {
            if (i + 1 == args.size() || args[i + 1].empty())
                return arg + " needs a path";
            std::optional<fs::path>& target = arg == "--desktop" ? options.desktop : options.root;
            if (target)
                return arg + " given twice";
            target = args[++i];
        } else {
            return "unknown option \"" + arg + "\"";
        }
    }
    return options;
}

int run(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
    sim::DesktopConfig desktop = options.demo ? demoDesktop() : sim::DesktopConfig::builtIn();
    if (options.desktop) {
        auto loaded = sim::loadDesktopFile(*options.desktop);
        if (auto* message = std::get_if<std::string>(&loaded)) {
            err << "tuckly-sim: " << *message << "\n";
            return 1;
        }
        desktop = std::move(std::get<sim::DesktopConfig>(loaded));
    }

    std::optional<TemporaryRoot> temporary;
    fs::path root;
    if (options.root) {
        root = *options.root;
    } else {
        temporary.emplace();
        root = temporary->path();
    }

    sim::MockRunLoop loop;
    sim::Machine machine(loop, std::move(desktop), root);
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
