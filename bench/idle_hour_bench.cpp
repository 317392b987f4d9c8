// What Tuckly costs the rest of the Mac while nobody touches it: one simulated hour (mock time)
// in each steady state, with 40 apps of two items each and the menu-bar agent, counted by the
// simulated system (sim/model/activity_counters.h) and reported per minute:
//   (a) shownAutoHideOff: half the apps set to hide, the items shown, auto-hide off;
//   (b) nothingToHide: nothing set to hide (every new user);
//   (c) hidden: half the apps set to hide, the items hidden;
//   (d) pointerMoving: as (c), and the pointer moving about the lower half of the screen 60
//       times a second, for one minute.
// Besides the requests to other apps and the wake-ups, it reports what Tuckly asks the system
// for itself: window lists, shareable content, captures, trust checks and screen lists.
// The figures are counts, not times: the same on any machine and in any build.

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "bench_desktop.h"
#include "sim/machine.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim/script/running_app.h"
#include "sim/script/script_commands.h"
#include "sim/script/script_session.h"
#include "status/status_controller.h"

namespace tuckly::bench {
namespace {

constexpr int kApps = 40;
constexpr int kAppsToHide = 20;
constexpr double kSettleSeconds = 60;  // launch, first scans, pictures, hiding
constexpr double kMinute = 60;
constexpr double kHour = 3600;
constexpr int kMovesPerSecond = 60;

enum class Steady { shownAutoHideOff, nothingToHide, hidden, pointerMoving };

bool hides(Steady steady) {
    return steady == Steady::hidden || steady == Steady::pointerMoving;
}

sim::DesktopConfig idleDesktop(Steady steady) {
    sim::DesktopConfig config;
    config.screens = {{.frame = {0, 0, 3000, 982}, .scale = 2, .menuBarHeight = 24}};
    config.apps.push_back(menuBarAgent());
    PropertyDictionary modes;
    for (int i = 0; i < kApps; ++i) {
        const std::string bundleID = "com.bench.idle" + std::to_string(i);
        config.apps.push_back(
            applicationsApp(1000 + i, bundleID, "Idle" + std::to_string(i), {22, 30}));
        if (i < kAppsToHide)
            modes[bundleID] = PropertyValue("toggled");
    }
    config.systemItems = {"wifi", "battery"};
    config.controlCenter = {{"WiFi", PropertyValue(18)}, {"Battery", PropertyValue(18)}};
    config.defaults = {{"didShowWelcome", PropertyValue(true)},
                       {"hideOnLaunch", PropertyValue(hides(steady))}};
    if (steady != Steady::nothingToHide)
        config.defaults["itemModes"] = PropertyValue(std::move(modes));
    if (steady == Steady::shownAutoHideOff)
        config.defaults["autoHideSeconds"] = PropertyValue(0);
    return config;
}

std::string advance(double seconds) {
    return R"({"cmd":"advance","seconds":)" + std::to_string(seconds) + "}";
}

// The session's lines: launch, settle, then the measured span; the counters are read when the
// span starts and when it ends.
class IdleScript {
  public:
    IdleScript(sim::Machine& machine, Steady steady) : machine_(machine), steady_(steady) {}

    std::optional<std::string> nextLine() {
        switch (step_++) {
            case 0:
                return R"({"cmd":"launch"})";
            case 1:
                return advance(kSettleSeconds);
            case 2:
                checkSteadyState();
                before_ = machine_.desktop().activity().totals();
                if (steady_ != Steady::pointerMoving)
                    return advance(kHour);
                [[fallthrough]];
            default:
                if (steady_ == Steady::pointerMoving && moves_ < kMovesPerSecond * kMinute)
                    return nextMove();
                if (!after_) {
                    after_ = machine_.desktop().activity().totals();
                    return R"({"cmd":"quit"})";
                }
                return std::nullopt;
        }
    }

    double measuredMinutes() const {
        return (steady_ == Steady::pointerMoving ? kMinute : kHour) / kMinute;
    }
    const sim::ActivityCounters::Totals& before() const { return before_; }
    const std::optional<sim::ActivityCounters::Totals>& after() const { return after_; }
    const std::string& fault() const { return fault_; }

  private:
    void checkSteadyState() {
        const StatusController* controller = sim::statusControllerOf(machine_);
        if (!controller)
            fault_ = "Tuckly is not running";
        else if (controller->isHidden() != hides(steady_))
            fault_ = hides(steady_) ? "the items are not hidden" : "the items are not shown";
    }

    // A move, then a sixtieth of a second: the pointer wanders over the lower half of the
    // screen, never near the menu bar.
    std::string nextMove() {
        if (pendingAdvance_) {
            pendingAdvance_ = false;
            ++moves_;
            return advance(1.0 / kMovesPerSecond);
        }
        pendingAdvance_ = true;
        const int x = 100 + (moves_ * 37) % 2800;
        const int y = 500 + (moves_ * 53) % 450;
        return R"({"cmd":"mouse","event":"move","x":)" + std::to_string(x) + R"(,"y":)" +
               std::to_string(y) + "}";
    }

    sim::Machine& machine_;
    const Steady steady_;
    int step_ = 0;
    int moves_ = 0;
    bool pendingAdvance_ = false;
    sim::ActivityCounters::Totals before_;
    std::optional<sim::ActivityCounters::Totals> after_;
    std::string fault_;
};

void BM_IdleHour(benchmark::State& state, Steady steady) {
    for (auto _ : state) {
        sim::ScratchFolder folder;
        sim::MockRunLoop loop;
        auto machine = std::make_unique<sim::Machine>(loop, idleDesktop(steady), folder.path());
        IdleScript script(*machine, steady);
        int failures = 0;
        sim::ScriptSession session(
            loop, *machine, [&] { return script.nextLine(); },
            [&](const sim::OrderedJson& answer) {
                if (answer.value("ok", false))
                    return;
                if (++failures <= 5)
                    std::cerr << "idle hour: " << sim::toJsonLine(answer) << "\n";
            },
            sim::scriptCommands());
        session.run();

        if (!script.fault().empty() || !script.after() || failures > 0) {
            state.SkipWithError(script.fault().empty() ? "the script did not run to its end"
                                                       : script.fault().c_str());
            return;
        }
        const double minutes = script.measuredMinutes();
        const sim::ActivityCounts tuckly = script.after()->tuckly - script.before().tuckly;
        const sim::ActivityCounts others = script.after()->otherApps - script.before().otherApps;
        const auto perMinute = [&](std::uint64_t count) { return double(count) / minutes; };
        const double axPerMinute = perMinute(others[sim::Activity::accessibilityRequest]);
        state.counters["ax_per_min"] = axPerMinute;
        state.counters["ax_per_app_min"] = axPerMinute / (kApps + 1);  // the agent is one too
        state.counters["wakeUps_per_min"] = perMinute(tuckly.wakeUps());
        state.counters["timers_per_min"] = perMinute(tuckly[sim::Activity::timerFired]);
        state.counters["mainQueue_per_min"] = perMinute(tuckly[sim::Activity::mainQueueTask]);
        state.counters["monitor_per_min"] = perMinute(tuckly[sim::Activity::monitorCallback]);
        state.counters["windowLists_per_min"] = perMinute(tuckly[sim::Activity::windowListRequest]);
        state.counters["shareable_per_min"] =
            perMinute(tuckly[sim::Activity::shareableContentRequest]);
        state.counters["captures_per_min"] = perMinute(tuckly[sim::Activity::capture]);
        state.counters["trustChecks_per_min"] = perMinute(tuckly[sim::Activity::trustCheck]);
        state.counters["screenLists_per_min"] = perMinute(tuckly[sim::Activity::screenList]);
    }
}
BENCHMARK_CAPTURE(BM_IdleHour, shownAutoHideOff, Steady::shownAutoHideOff)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_IdleHour, nothingToHide, Steady::nothingToHide)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_IdleHour, hidden, Steady::hidden)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_IdleHour, pointerMoving, Steady::pointerMoving)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tuckly::bench
