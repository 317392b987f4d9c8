// The menu-bar scan over the simulated desktop in real time, and the core's own work for a
// large scan. Targets: a scan of 40 apps within 1.5x the slowest single app's read, with and
// without 8 apps that stall after answering for their status-item area (their read stays
// within one messaging timeout of 0.15 s plus that answer: every element read gets the short
// timeout, none waits the system's 6 s default); the core's work for 40 apps and 300 items,
// scan and recording as the controller's inventory, under 100 us.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_desktop.h"
#include "menubar/menu_bar_scanner.h"
#include "menubar/system_items.h"
#include "sim/machine.h"
#include "sim/runloop/real_run_loop.h"
#include "status/status_controller.h"

namespace tuckly::bench {
namespace {

constexpr int kApps = 40;
constexpr double kRequestMs = 3;

// 40 candidate apps with two items each, every Accessibility request to them taking 3 ms; the
// first `stalling` of them answer one request (their status-item area) and then stall. The
// menu-bar agent answers in agentMs.
sim::DesktopConfig scanDesktop(int stalling, double agentMs = kRequestMs) {
    sim::DesktopConfig config;
    config.screens = {{.frame = {0, 0, 3000, 982}, .scale = 2, .menuBarHeight = 24}};
    config.apps.push_back(menuBarAgent(agentMs));
    for (int i = 0; i < kApps; ++i) {
        sim::AppConfig app = applicationsApp(1000 + i, "com.bench.app" + std::to_string(i),
                                             "App" + std::to_string(i), {22, 30});
        app.latencyMs = kRequestMs;
        if (i < stalling)
            app.stallsAfterRequests = 1;
        config.apps.push_back(app);
    }
    config.systemItems = {"wifi", "battery"};
    config.controlCenter = {{"WiFi", PropertyValue(18)}, {"Battery", PropertyValue(18)}};
    return config;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Each iteration times the slowest single read (one candidate's items, or the agent's system
// items, whichever is slower), then the whole scan; the iteration's time is the scan's. Apps
// that stall after some requests start counting again before each read.
void runScanBenchmark(benchmark::State& state, sim::DesktopConfig desktop, pid_t timedApp) {
    sim::ScratchFolder folder;
    sim::RealRunLoop loop;
    std::vector<sim::AppConfig> stalling;
    for (const sim::AppConfig& app : desktop.apps) {
        if (app.stallsAfterRequests)
            stalling.push_back(app);
    }
    sim::Machine machine(loop, std::move(desktop), folder.path());
    Platform& platform = machine.launchApp().platform();
    const auto rearm = [&] {
        for (const sim::AppConfig& app : stalling)
            machine.desktop().apps().setResponsiveness(app.pid, app.latencyMs, app.hung);
    };

    double appReads = 0;
    double agentReads = 0;
    double slowestRead = 0;
    double scan = 0;
    std::size_t listed = 0;
    for (auto _ : state) {
        rearm();
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(menuBarItems(platform, timedApp));
        const double appRead = millisecondsSince(start);
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(systemMenuBarItems(platform, 300));
        const double agentRead = millisecondsSince(start);

        rearm();
        start = std::chrono::steady_clock::now();
        const auto inventory = scanMenuBar(platform);
        const double scanTime = millisecondsSince(start);
        state.SetIterationTime(scanTime / 1000);

        appReads += appRead;
        agentReads += agentRead;
        slowestRead += std::max(appRead, agentRead);
        scan += scanTime;
        listed = inventory.size();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["appRead_ms"] = appReads / n;
    state.counters["agentRead_ms"] = agentReads / n;
    state.counters["slowestRead_ms"] = slowestRead / n;
    state.counters["scan_ms"] = scan / n;
    state.counters["ratio"] = scan / slowestRead;
    state.counters["listed"] = static_cast<double>(listed);
    // A read that waited the system's default (6 s) instead of the app's timeout is a fault of
    // the core, not a slow machine.
    if (!stalling.empty() && appReads / n > 1000)
        state.SkipWithError("a stalling app's read waited far beyond one messaging timeout");
    machine.endApp();
}

void BM_ScanFortyApps(benchmark::State& state) {
    runScanBenchmark(state, scanDesktop(0), 1000);
}
BENCHMARK(BM_ScanFortyApps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The agent answers at once: the slowest read is a candidate's.
void BM_ScanFortyAppsQuickAgent(benchmark::State& state) {
    runScanBenchmark(state, scanDesktop(0, 0), 1000);
}
BENCHMARK(BM_ScanFortyAppsQuickAgent)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// App 0 stalls: its read gets the status-item area, then waits out one timeout for its items.
void BM_ScanFortyAppsEightStalling(benchmark::State& state) {
    runScanBenchmark(state, scanDesktop(8), 1000);
}
BENCHMARK(BM_ScanFortyAppsEightStalling)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// --- The core's own work -------------------------------------------------------------------
// A workspace and an Accessibility API that answer from tables at once, and a dispatch whose
// parallel loop runs in place: what remains is the scan's own work (candidates, records,
// sort, system items from preferences) and the controller's recording of it as its inventory
// (recordInventory: the frames on the bar, sorted, as each app's last visible place).

class TableElement final : public AXUIElement {
  public:
    enum class Kind { application, extras, item };
    TableElement(Kind elementKind, int owner, int itemIndex)
        : kind(elementKind), app(owner), item(itemIndex) {}
    Kind kind;
    int app;
    int item;
};

class TableAccessibility final : public Accessibility {
  public:
    explicit TableAccessibility(std::vector<int> itemCounts) {
        for (std::size_t a = 0; a < itemCounts.size(); ++a) {
            const int app = static_cast<int>(a);
            extras_.push_back(std::make_shared<TableElement>(TableElement::Kind::extras, app, 0));
            std::vector<AXElementRef> items;
            for (int i = 0; i < itemCounts[a]; ++i)
                items.push_back(std::make_shared<TableElement>(TableElement::Kind::item, app, i));
            children_.push_back(std::move(items));
        }
    }
    bool isProcessTrusted() override { return true; }
    bool isProcessTrustedWithPrompt() override { return true; }
    AXElementRef createApplication(pid_t pid) override {
        return std::make_shared<TableElement>(TableElement::Kind::application, pid - 1000, 0);
    }
    AXError setMessagingTimeout(const AXElementRef&, float) override { return kAXErrorSuccess; }
    AXCopyResult copyAttributeValue(const AXElementRef& element,
                                    const std::string& attribute) override {
        const auto& e = static_cast<const TableElement&>(*element);
        if (e.app < 0 || e.app >= static_cast<int>(extras_.size()))
            return {kAXErrorCannotComplete, std::nullopt};
        switch (e.kind) {
            case TableElement::Kind::application:
                if (attribute == "AXExtrasMenuBar")
                    return {kAXErrorSuccess, AXElementRef(extras_[e.app])};
                break;
            case TableElement::Kind::extras:
                if (attribute == "AXChildren")
                    return {kAXErrorSuccess, children_[e.app]};
                break;
            case TableElement::Kind::item: {
                const double x = 2900 - 60.0 * e.app - 22.0 * e.item;
                if (attribute == "AXPosition")
                    return {kAXErrorSuccess, AXValue{AXValueType::cgPoint, x, 0}};
                if (attribute == "AXSize")
                    return {kAXErrorSuccess, AXValue{AXValueType::cgSize, 22, 24}};
                break;
            }
        }
        return {kAXErrorAttributeUnsupported, std::nullopt};
    }
    AXError performAction(const AXElementRef&, const std::string&) override {
        return kAXErrorActionUnsupported;
    }
    AXElementResult copyElementAtPosition(const AXElementRef&, float, float) override {
        return {kAXErrorNoValue, nullptr};
    }

  private:
    std::vector<std::shared_ptr<TableElement>> extras_;
    std::vector<std::vector<AXElementRef>> children_;
};

class TableWorkspace final : public Workspace {
  public:
    explicit TableWorkspace(int apps) {
        for (int i = 0; i < apps; ++i) {
            RunningApplication app;
            app.pid = 1000 + i;
            app.bundleIdentifier = "com.bench.app" + std::to_string(i);
            app.localizedName = "App " + std::to_string(i);
            app.executablePath = "/Applications/App.app/Contents/MacOS/App";
            Image icon;
            icon.name = *app.bundleIdentifier;
            app.icon = icon;
            apps_.push_back(std::move(app));
        }
    }
    std::vector<RunningApplication> runningApplications() override { return apps_; }
    std::vector<RunningApplication> runningApplicationsWithBundleIdentifier(
        const std::string&) override {
        return {};  // no agent: the system items come from preferences alone
    }
    std::unique_ptr<ObservationToken> observeRunningApplications(Task) override { return nullptr; }
    void openApplication(const std::string&, bool, std::function<void(bool)>) override {}
    void recycle(const std::vector<std::string>&,
                 std::function<void(std::optional<PlatformError>)>) override {}
    void openURL(const std::string&) override {}

  private:
    std::vector<RunningApplication> apps_;
};

class InPlaceDispatch final : public Dispatch {
  public:
    explicit InPlaceDispatch(Dispatch& base) : base_(base) {}
    TimePoint now() const override { return base_.now(); }
    double currentDate() const override { return base_.currentDate(); }
    void postMain(Task task) override { base_.postMain(std::move(task)); }
    void postMainAfter(Duration delay, Task task) override {
        base_.postMainAfter(delay, std::move(task));
    }
    std::unique_ptr<Timer> scheduleTimer(Duration interval, bool repeats, Task task) override {
        return base_.scheduleTimer(interval, repeats, std::move(task));
    }
    std::shared_ptr<SerialQueue> makeSerialQueue(const std::string& label) override {
        return base_.makeSerialQueue(label);
    }
    void parallelFor(std::size_t count, const std::function<void(std::size_t)>& body) override {
        for (std::size_t i = 0; i < count; ++i)
            body(i);
    }
    void postBackground(Task task) override { base_.postBackground(std::move(task)); }

  private:
    Dispatch& base_;
};

void BM_ScanCoreWork(benchmark::State& state) {
    sim::ScratchFolder folder;
    sim::RealRunLoop loop;
    sim::Machine machine(loop, scanDesktop(0), folder.path());
    Platform& base = machine.launchApp().platform();

    // 300 items over 40 apps: 20 with eight, 20 with seven.
    std::vector<int> counts;
    for (int i = 0; i < kApps; ++i)
        counts.push_back(i < 20 ? 8 : 7);
    TableAccessibility accessibility(counts);
    TableWorkspace workspace(kApps);
    InPlaceDispatch dispatch(base.dispatch);
    Platform platform{.dispatch = dispatch,
                      .application = base.application,
                      .alerts = base.alerts,
                      .statusBar = base.statusBar,
                      .workspace = workspace,
                      .bundle = base.bundle,
                      .fileManager = base.fileManager,
                      .userDefaults = base.userDefaults,
                      .notificationCenter = base.notificationCenter,
                      .loginItems = base.loginItems,
                      .log = base.log,
                      .localization = base.localization,
                      .screenCaptureAccess = base.screenCaptureAccess,
                      .objcRuntime = base.objcRuntime,
                      .images = base.images,
                      .processLauncher = base.processLauncher,
                      .eventMonitors = base.eventMonitors,
                      .accessibility = accessibility,
                      .preferences = base.preferences,
                      .processInfo = base.processInfo,
                      .windows = base.windows,
                      .screens = base.screens,
                      .windowList = base.windowList,
                      .screenCapture = base.screenCapture,
                      .panelHost = base.panelHost,
                      .textMetrics = base.textMetrics,
                      .hotKeys = base.hotKeys,
                      .shared = base.shared};

    // The refresh's main-queue half, as the controller runs it once a scan is back.
    auto controller = StatusController::create(platform);
    for (auto _ : state) {
        controller->recordInventory(scanMenuBar(platform));
        benchmark::DoNotOptimize(controller->inventory().data());
    }
    std::size_t items = 0;
    for (const auto& app : controller->inventory())
        items += app.frames.size();
    std::size_t remembered = 0;
    for (const auto& [key, frames] : controller->lastVisible())
        remembered += frames.size();
    if (items != 300 || remembered != 300)
        state.SkipWithError("the inventory does not hold the 300 items on the bar");
    state.counters["items"] = static_cast<double>(items);
    controller.reset();  // it holds the process's ports
    machine.endApp();
}
BENCHMARK(BM_ScanCoreWork)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tuckly::bench
