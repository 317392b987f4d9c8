#include "serve_mode.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>
#include <variant>

#include "machine_options.h"
#include "sim/machine.h"
#include "sim/runloop/real_run_loop.h"
#include "sim/script/script_commands.h"
#include "sim/script/script_session.h"
#include "sim/script/state_sections.h"
#include "sim/serve/change_watcher.h"
#include "sim/serve/state_feed.h"
#include "sim/serve/web_root.h"
#include "sim/serve/web_server.h"

namespace tuckly::tool {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage = "usage: tuckly-sim serve [--port N] [--desktop FILE] [--root DIR]";

struct Options {
    int port = kDefaultServePort;
    MachineOptions machine;
};

std::optional<int> portNamed(const std::string& text) {
    int port = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, port);
    if (error != std::errc() || rest != end || port < 0 || port > 65535)
        return std::nullopt;
    return port;
}

std::variant<Options, std::string> parseOptions(const std::vector<std::string>& args) {
    Options options;
    bool portGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (isMachineOption(arg)) {
            if (auto message = takeMachineOption(args, i, options.machine))
                return *message;
            continue;
        }
        if (arg != "--port")
            return "unknown option \"" + arg + "\"";
        if (i + 1 == args.size() || args[i + 1].empty())
            return "--port needs a number";
        const std::string& value = args[++i];
        const std::optional<int> port = portNamed(value);
        if (!port)
            return "--port: expected a port from 0 (any free one) to 65535, found \"" + value +
                   "\"";
        if (portGiven)
            return "--port given twice";
        portGiven = true;
        options.port = *port;
    }
    return options;
}

// Turns Ctrl-C and SIGTERM into the end of the session, on a thread of its own that waits for
// them; a second signal while stopping ends the program at once. The signals are blocked in
// every thread (block() runs before any thread starts), so that only this one sees them.
class StopSignals {
  public:
    static void block() {
        sigset_t signals = watched();
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    }

    explicit StopSignals(sim::ScriptSession& session)
        : thread_([this, &session] { watch(session); }) {}

    ~StopSignals() {
        finished_ = true;
        pthread_kill(thread_.native_handle(), SIGUSR1);
        thread_.join();
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    static sigset_t watched() {
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        sigaddset(&signals, SIGUSR1);  // wakes the watcher at the end
        return signals;
    }

    void watch(sim::ScriptSession& session) {
        const sigset_t signals = watched();
        bool stopping = false;
        for (;;) {
            int signal = 0;
            if (sigwait(&signals, &signal) != 0 || finished_)
                return;
            if (signal == SIGUSR1)
                continue;
            if (stopping) {
                std::cerr << "tuckly-sim: stopping at once\n";
                std::_Exit(130);
            }
            stopping = true;
            std::cerr << "tuckly-sim: stopping (Tuckly quits through its normal path)\n";
            session.endInput();
        }
    }

    std::atomic<bool> finished_{false};
    std::thread thread_;
};

int run(const Options& options, std::ostream& out, std::ostream& err) {
    auto desktop = desktopFor(options.machine, sim::DesktopConfig::builtIn());
    if (auto* message = std::get_if<std::string>(&desktop)) {
        err << "tuckly-sim: " << *message << "\n";
        return 1;
    }
    const std::optional<fs::path> webRoot = sim::findWebRoot(sim::currentExecutable());
    if (!webRoot) {
        err << "tuckly-sim: the simulator page's files (web/index.html) are not next to the "
               "program nor installed with it\n";
        return 1;
    }

    const MachineRoot root(options.machine);
    if (const auto problem = root.problem()) {
        err << "tuckly-sim: " << *problem << "\n";
        return 1;
    }

    StopSignals::block();
    sim::RealRunLoop loop;
    sim::Machine machine(loop, std::move(std::get<sim::DesktopConfig>(desktop)), root.path());
    sim::ScriptSession session(loop, machine, sim::scriptCommands());
    sim::StateFeed feed;
    session.setIdleObserver([&feed, &machine] { feed.publish(sim::stateToJson(machine)); });
    // A process the app left behind ending and files changing are published when they happen:
    // the watcher's wake-up is main-thread work, after which the loop publishes.
    sim::ChangeWatcher changes(machine, [&session, &machine] {
        session.submitTask([&machine] { machine.processLauncher().applyRecordedResets(); });
    });

    sim::WebServer server(session, feed, *webRoot);
    const auto bound = server.bind(options.port);
    if (const auto* message = std::get_if<std::string>(&bound)) {
        err << "tuckly-sim: " << *message << "\n";
        return 1;
    }
    server.start();
    out << "Tuckly runs on a simulated Mac: open http://" << sim::WebServer::kHost << ":"
        << std::get<int>(bound) << "/ in a browser (Ctrl-C stops it)" << std::endl;

    {
        StopSignals signals(session);
        session.submit(R"({"cmd":"launch"})", [&err](const sim::OrderedJson& answer) {
            if (!answer.value("ok", false))
                err << "tuckly-sim: launch: " << answer.value("error", "") << "\n";
        });
        session.run();
    }
    server.stop();
    out << "Tuckly has quit; the simulator stopped." << std::endl;
    return 0;
}

}  // namespace

int runServeMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto parsed = parseOptions(args);
    if (auto* message = std::get_if<std::string>(&parsed)) {
        err << "tuckly-sim serve: " << *message << " (" << kUsage << ")\n";
        return 2;
    }
    try {
        return run(std::get<Options>(parsed), out, err);
    } catch (const std::exception& failure) {
        err << "tuckly-sim: " << failure.what() << "\n";
        return 1;
    }
}

}  // namespace tuckly::tool
