// A day of use in mock time: Tuckly runs for 24 hours on the simulated Mac while, every few
// seconds, an app with a status item starts or quits, and now and then the toggle is clicked,
// the second row is opened and an item picked (a reveal), or a setting changes. The process's
// resident memory is read at the start, after one hour and after 24 hours.
// Target: growth over the 24 hours under 1 MiB.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <deque>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench_desktop.h"
#include "resident_memory.h"
#include "sim/machine.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim/script/script_commands.h"
#include "sim/script/script_session.h"

namespace tuckly::bench {
namespace {

// Drives one simulated Mac through a day of mock time and reports how much the process's memory
// grew. The benchmark builds the desktop and hands a script session two callbacks: one pulls the
// next JSON command line from the script, the other counts the answers and the failures. The
// script plans a step only when its queue has run dry, and it reads the mock clock to decide when
// a memory figure is due and when to quit. Its figures and counts are read after the session has
// run and become the benchmark's counters.
constexpr double kStepSeconds = 3;  // one app starts or quits each step
constexpr double kHour = 3600;
constexpr double kDay = 24 * kHour;
constexpr int kPoolSize = 10;    // the apps that come and go
constexpr int kMostRunning = 5;  // of them at once
constexpr int kFewestRunning = 2;

// These ids tie three places together: the app's bundle id, its key in the stored itemModes and,
// for the second one, the key sent with each setMode command. They have to stay equal for the
// modes to apply to these apps.
constexpr const char* kAlwaysHidden = "com.soak.keep0";
constexpr const char* kModeChanging = "com.soak.keep1";

sim::AppConfig soakApp(pid_t pid, const std::string& id, const std::string& name, double width) {
    sim::AppConfig app;
    app.pid = pid;
    app.bundleID = id;
    app.name = name;
    app.executable = "/Applications/" + name + ".app/Contents/MacOS/" + name;
    app.items = {{.width = width, .picture = std::nullopt}};
    return app;
}

// One display at 2x, the agent with Wi-Fi and battery, three apps that stay (one always
// hidden, so the second row always has an item, one whose mode changes, one shown).
sim::DesktopConfig soakDesktop() {
    sim::DesktopConfig config;
    config.screens = {{.frame = {0, 0, 1512, 982}, .scale = 2, .menuBarHeight = 24}};
    config.apps.push_back(menuBarAgent());
    config.apps.push_back(soakApp(1000, kAlwaysHidden, "Keep0", 22));
    config.apps.push_back(soakApp(1001, kModeChanging, "Keep1", 26));
    config.apps.push_back(soakApp(1002, "com.soak.keep2", "Keep2", 30));
    config.systemItems = {"wifi", "battery"};
    config.defaults = {
        {"didShowWelcome", PropertyValue(true)},
        {"hideOnLaunch", PropertyValue(true)},
        {"itemModes", PropertyValue(PropertyDictionary{
                          {kAlwaysHidden, PropertyValue("always")},
                          {kModeChanging, PropertyValue("toggled")},
                      })},
    };
    return config;
}

struct Figures {
    std::int64_t residentStart = 0, resident1h = 0, resident24h = 0;
    std::int64_t heapStart = 0, heap24h = 0;
};

// Bytes that malloc has handed out and not got back. Resident memory can also hold freed pages the
// allocator keeps, so comparing the two growths helps tell live allocations from retained pages.
// The value is signed so that a difference may be negative.
std::int64_t heapInUse() {
    return std::int64_t(mallinfo2().uordblks);
}

// The day's commands, made one step at a time as the session asks for lines, and the memory
// figures taken at the moments they fall due.
class SoakScript {
  public:
    // The clock is read before the launch, so elapsed time includes the first advance of 3 s and
    // step 0 is planned after it.
    explicit SoakScript(sim::MockRunLoop& loop) : loop_(loop), start_(loop.now()) {
        lines_ = {R"({"cmd":"launch"})", advance(kStepSeconds)};
    }

    std::optional<std::string> nextLine() {
        if (lines_.empty())
            planStep();
        // Still empty after planning means the day has ended and the quit line was already handed
        // out; the empty optional tells the session there are no more lines.
        if (lines_.empty())
            return std::nullopt;
        std::string line = std::move(lines_.front());
        lines_.pop_front();
        return line;
    }

    const Figures& figures() const { return figures_; }
    int launches() const { return launches_; }
    int reveals() const { return reveals_; }
    int settingsChanges() const { return settingsChanges_; }
    int toggleClicks() const { return toggleClicks_; }

  private:
    double elapsed() const { return toSeconds(loop_.now() - start_); }

    static std::string advance(double seconds) {
        return R"({"cmd":"advance","seconds":)" + std::to_string(seconds) + "}";
    }

    // Queues one step's commands, or the closing quit. It runs only when the queue is empty, so
    // the script's own waiting lines do not weigh on the figures. A step that is planned always
    // ends in an advance, without which the clock would not reach the end of the day.
    void planStep() {
        const double now = elapsed();
        if (step_ == 0) {
            figures_.residentStart = residentBytes();
            figures_.heapStart = heapInUse();
        }
        // Zero stands for not yet taken, so the figure is read once, at the first step planned at
        // or after the hour.
        if (figures_.resident1h == 0 && now >= kHour)
            figures_.resident1h = residentBytes();
        if (now >= kDay) {
            // The figures are read before the quit is queued, while the app still runs. On the
            // next call the flag keeps the queue empty, which ends the session.
            if (!ended_) {
                figures_.resident24h = residentBytes();
                figures_.heap24h = heapInUse();
                lines_.push_back(R"({"cmd":"quit"})");
                ended_ = true;
            }
            return;
        }

        // Mock seconds already used inside this step, taken off the closing advance so that a step
        // stays 3 s long: with a reveal, 0.3 + 2.7.
        double spent = 0;
        churnOneApp();
        if (step_ % 4 == 1) {
            lines_.push_back(R"({"cmd":"click"})");
            ++toggleClicks_;
        }
        if (step_ % 10 == 5) {
            // The row opens at once when hidden, 0.2 s after the hide when shown.
            lines_.push_back(R"({"cmd":"click","button":"right"})");
            lines_.push_back(advance(0.3));
            lines_.push_back(R"({"cmd":"row","tag":0})");
            spent += 0.3;
            ++reveals_;
        }
        // Steps 10, 30, 50 change the mode and steps 15, 35, 55 the auto-hide delay, so each
        // setting changes about once a minute. Step 15 also has a reveal, which is queued first.
        if (step_ % 20 == 10 || step_ % 20 == 15) {
            lines_.push_back(R"({"cmd":"settings","action":"open"})");
            lines_.push_back(step_ % 20 == 10 ? nextModeChange() : nextAutoHideChange());
            lines_.push_back(R"({"cmd":"close","title":"Tuckly Settings"})");
            ++settingsChanges_;
        }
        lines_.push_back(advance(kStepSeconds - spent));
        ++step_;
    }

    void churnOneApp() {
        const int running = int(running_.size());
        // Below two running apps it always launches, at five it always quits, and in between a
        // coin decides. The first two steps are therefore launches, and a quit always finds an app
        // to pick.
        const bool launch =
            running < kFewestRunning || (running < kMostRunning && random_() % 2 == 0);
        if (launch) {
            int slot = int(random_() % kPoolSize);
            // Takes the next free slot, wrapping from 9 to 0. The search ends because at most four
            // of the ten slots are taken when a launch is chosen.
            while (isRunning(slot))
                slot = (slot + 1) % kPoolSize;
            // A slot that returns keeps its bundle id but gets a new pid, as a relaunched app
            // would. Counting up from 2000 also stays clear of the fixed apps at 1000 to 1002.
            const pid_t pid = nextPid_++;
            running_.push_back({slot, pid});
            const std::string name = "Churn" + std::to_string(slot);
            // Slot 3 gives Churn3 with the bundle id com.soak.churn3 and an item 26 wide. The
            // parts hold only letters, digits and plain punctuation, so nothing needs JSON
            // escaping.
            lines_.push_back(
                R"({"cmd":"app","action":"launch","app":{"pid":)" + std::to_string(pid) +
                R"(,"name":")" + name + R"(","bundleID":"com.soak.churn)" + std::to_string(slot) +
                R"(","executable":"/Applications/)" + name + ".app/Contents/MacOS/" + name +
                R"(","items":[{"width":)" + std::to_string(20 + 2 * slot) + "}]}}");
            ++launches_;
        } else {
            const auto quitting = running_.begin() + std::ptrdiff_t(random_() % running_.size());
            lines_.push_back(R"({"cmd":"app","action":"quit","pid":)" +
                             std::to_string(quitting->pid) + "}");
            // Erased last, since the quit line above still reads the pid through this iterator.
            running_.erase(quitting);
        }
    }

    bool isRunning(int slot) const {
        for (const auto& app : running_) {
            if (app.slot == slot)
                return true;
        }
        return false;
    }

    std::string nextModeChange() {
        // The stored mode at launch is toggled, so starting with always makes the first command a
        // real change, and every later one differs from the mode before it.
        static constexpr const char* kModes[] = {"always", "shown", "toggled"};
        const char* mode = kModes[modeChanges_++ % 3];
        return std::string(R"({"cmd":"settings","action":"setMode","key":")") + kModeChanging +
               R"(","mode":")" + mode + R"("})";
    }

    std::string nextAutoHideChange() {
        static constexpr int kDelays[] = {5, 10, 30, 60, 0};
        return R"({"cmd":"settings","action":"setAutoHide","seconds":)" +
               std::to_string(kDelays[autoHideChanges_++ % 5]) + "}";
    }

    struct Running {
        int slot;
        pid_t pid;
    };

    sim::MockRunLoop& loop_;
    const TimePoint start_;
    std::deque<std::string> lines_;
    std::vector<Running> running_;
    // The fixed seed makes every run launch and quit the same apps in the same order, so figures
    // from two builds can be compared.
    std::minstd_rand random_{20240517};
    pid_t nextPid_ = 2000;
    long step_ = 0;
    int modeChanges_ = 0, autoHideChanges_ = 0;
    int launches_ = 0, reveals_ = 0, settingsChanges_ = 0, toggleClicks_ = 0;
    bool ended_ = false;
    Figures figures_;
};

benchmark::Counter bytesCounter(double bytes) {
    return benchmark::Counter(bytes, benchmark::Counter::kDefaults,
                              benchmark::Counter::OneK::kIs1024);
}

void BM_SoakDay(benchmark::State& state) {
    for (auto _ : state) {
        // Declared first and so destroyed last, after the loop and the machine that was given its
        // path.
        sim::ScratchFolder folder;
        sim::MockRunLoop loop;
        auto machine = std::make_unique<sim::Machine>(loop, soakDesktop(), folder.path());
        SoakScript script(loop);
        int commands = 0;
        int failures = 0;
        sim::ScriptSession session(
            loop, *machine, [&] { return script.nextLine(); },
            [&](const sim::OrderedJson& answer) {
                ++commands;
                // An answer without an ok field counts as a failure too.
                if (answer.value("ok", false))
                    return;
                // Every failure is counted, but only the first five are printed, so a fault that
                // repeats through the day does not flood the output.
                if (++failures <= 5)
                    std::cerr << "soak: " << sim::toJsonLine(answer) << "\n";
            },
            sim::scriptCommands());
        session.run();

        const Figures& figures = script.figures();
        // The figure stays zero if the session stopped before the script reached 24 hours.
        // SkipWithError marks the run as failed but does not leave the loop body.
        if (figures.resident24h == 0)
            state.SkipWithError("the day did not run to its end");
        state.counters["rss_start"] = bytesCounter(double(figures.residentStart));
        state.counters["rss_1h"] = bytesCounter(double(figures.resident1h));
        state.counters["rss_24h"] = bytesCounter(double(figures.resident24h));
        state.counters["rss_growth"] =
            bytesCounter(double(figures.resident24h - figures.residentStart));
        state.counters["heap_growth"] = bytesCounter(double(figures.heap24h - figures.heapStart));
        state.counters["launches"] = script.launches();
        state.counters["reveals"] = script.reveals();
        state.counters["toggleClicks"] = script.toggleClicks();
        state.counters["settingsChanges"] = script.settingsChanges();
        state.counters["commands"] = commands;
        state.counters["failed"] = failures;
    }
}
// One iteration is one whole day. The counters are assigned rather than summed, so more iterations
// would report only the last day, begun in a process already grown by the earlier ones.
BENCHMARK(BM_SoakDay)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tuckly::bench
