// The simulated desktop as it grows: a launch of Tuckly (its first scan) and 3 s of mock time
// through the script mode, on desktops of 100, 1000 and 5000 apps with one item each, and of
// one app with 1000 and 5000 items. The bars are laid out once for each change, not for each
// Accessibility read, and a read finds its app by pid without copying the app's items, so the
// run grows with the apps or the items, not with their square. Targets:
// BM_LaunchAmongApps/apps:1000 within 10x BM_LaunchAmongApps/apps:100; apps:5000 within 6x
// apps:1000; BM_LaunchWithItems/items:5000 within 6x items:1000.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_desktop.h"
#include "sim/machine.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim/script/script_commands.h"
#include "sim/script/script_session.h"

namespace tuckly::bench {
namespace {

// One wide display, so that every item is on the bar.
sim::DesktopConfig desktopOf(int apps, int itemsEach) {
    sim::DesktopConfig config;
    config.screens = {{.frame = {0, 0, 200000, 982}, .scale = 1, .menuBarHeight = 24}};
    config.apps.push_back(menuBarAgent());
    const std::vector<double> widths(static_cast<std::size_t>(itemsEach), 22);
    for (int i = 0; i < apps; ++i) {
        config.apps.push_back(applicationsApp(1000 + i, "com.bench.app" + std::to_string(i),
                                              "App" + std::to_string(i), widths));
    }
    config.systemItems = {"wifi", "battery"};
    config.defaults = {{"didShowWelcome", PropertyValue(true)}};
    return config;
}

void launchAndIdle(benchmark::State& state, const sim::DesktopConfig& desktop) {
    for (auto _ : state) {
        state.PauseTiming();
        sim::ScratchFolder folder;
        sim::MockRunLoop loop;
        auto machine = std::make_unique<sim::Machine>(loop, desktop, folder.path());
        std::vector<std::string> lines{R"({"cmd":"launch"})", R"({"cmd":"advance","seconds":3})",
                                       R"({"cmd":"quit"})"};
        std::size_t next = 0;
        int failures = 0;
        state.ResumeTiming();

        sim::ScriptSession session(
            loop, *machine,
            [&]() -> std::optional<std::string> {
                return next < lines.size() ? std::optional(lines[next++]) : std::nullopt;
            },
            [&](const sim::OrderedJson& answer) { failures += answer.value("ok", false) ? 0 : 1; },
            sim::scriptCommands());
        session.run();

        state.PauseTiming();
        if (failures > 0)
            state.SkipWithError("a command failed");
        machine.reset();
        state.ResumeTiming();
    }
}
void BM_LaunchAmongApps(benchmark::State& state) {
    launchAndIdle(state, desktopOf(static_cast<int>(state.range(0)), 1));
}
BENCHMARK(BM_LaunchAmongApps)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->ArgName("apps")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_LaunchWithItems(benchmark::State& state) {
    launchAndIdle(state, desktopOf(1, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_LaunchWithItems)
    ->Arg(1000)
    ->Arg(5000)
    ->ArgName("items")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace tuckly::bench
