// Photographing a simulated menu bar with 40 status items: drawing the "Menubar" window to
// real pixels at 2x, and the app's whole capture (shareable windows, the capture, the slicing).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_desktop.h"
#include "platform/system_log.h"
#include "row/menu_bar_capture.h"
#include "sim/machine.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim/screens/menu_bar_renderer.h"
#include "sim/screens/sim_screen_capture.h"

namespace tuckly::bench {
namespace {

constexpr int kApps = 40;

class DiscardingLog final : public SystemLog {
  public:
    void log(const std::string&) override {}
};

// A 1512-point display at 2x with the menu-bar agent and 40 apps of one item each (22 to 36
// points, pictures drawn from the apps), in a sandbox folder removed afterwards.
struct FortyItemBar {
    FortyItemBar() {
        sim::DesktopConfig config;
        config.screens = {sim::ScreenConfig{ScreenRect{0, 0, 1512, 982}, 2, 24}};
        config.apps.push_back(menuBarAgent());
        for (int i = 0; i < kApps; ++i) {
            config.apps.push_back(applicationsApp(1000 + i, "com.example.app" + std::to_string(i),
                                                  "App" + std::to_string(i), {22.0 + 2 * (i % 8)}));
        }
        machine = std::make_unique<sim::Machine>(loop, config, root.path());
        for (const sim::BarItem& item : machine->menuBarItems()) {
            if (item.kind != sim::BarItemKind::appItem)
                continue;
            BarApp app;
            app.bundleID = item.key;
            app.pid = item.owner;
            app.itemCount = 1;
            app.frames = {item.frame};
            apps.push_back(app);
        }
    }
    // Declared so that the machine goes first, then its loop, then its folder.
    sim::ScratchFolder root{"tuckly-bench"};
    sim::MockRunLoop loop;
    std::unique_ptr<sim::Machine> machine;
    std::vector<BarApp> apps;
};

void BM_RenderMenuBar(benchmark::State& state) {
    FortyItemBar bar;
    for (auto _ : state) {
        const sim::MenuBarScene scene = sim::menuBarScene(bar.machine->desktop(), 0);
        Bitmap pixels = sim::renderMenuBar(scene, 3024, 48);
        benchmark::DoNotOptimize(pixels.pixels.data());
    }
}
BENCHMARK(BM_RenderMenuBar)->Unit(benchmark::kMillisecond);

void BM_CaptureMenuBar(benchmark::State& state) {
    FortyItemBar bar;
    sim::SimScreenCapture capture(bar.machine->desktop(),
                                  bar.machine->desktop().activity().of(900, "Tuckly", true));
    DiscardingLog log;
    const std::vector<ScreenDescriptor> screens{{2, {0, 0, 1512, 982}}};
    std::size_t accepted = 0;
    for (auto _ : state) {
        const ShotMap shots = captureMenuBar(capture, log, screens, bar.apps, 1512);
        accepted = 0;
        for (const auto& [key, list] : shots)
            accepted += list.size();
        benchmark::DoNotOptimize(accepted);
    }
    state.counters["accepted"] = double(accepted);
}
BENCHMARK(BM_CaptureMenuBar)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tuckly::bench
