// What the simulated system counts for each process: the Accessibility requests an app
// answers, the window-server requests Tuckly makes, Tuckly's own wake-ups, and the `stats`
// section of `state` that reports them.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/window_list.h"
#include "sim/accessibility/sim_accessibility.h"
#include "sim/machine.h"
#include "sim/process/scratch_folder.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim/runloop/process_dispatch.h"
#include "sim/screens/sim_screen_capture.h"
#include "sim/screens/sim_window_list.h"
#include "sim/script_harness.h"
#include "sim_test_desktop.h"

namespace tuckly::sim {
namespace {

using nlohmann::json;

constexpr pid_t kAgent = 300;
constexpr pid_t kAlpha = 401;
constexpr pid_t kBeta = 402;
constexpr pid_t kTuckly = 900;

class ActivityCountersTest : public ::testing::Test {
  protected:
    ActivityCountersTest() : machine(loop, testing::testDesktop(), folder.path()) {}

    ActivityCounters& counters() { return machine.desktop().activity(); }
    ProcessActivity& tuckly() { return counters().of(kTuckly, "Tuckly", true); }
    ActivityCounts countsOf(pid_t pid) {
        for (const ActivityCounters::Record& record : counters().records()) {
            if (record.pid == pid)
                return record.counts;
        }
        return {};
    }

    ScratchFolder folder;
    MockRunLoop loop;
    Machine machine;
};

// A request is counted on the app it reaches, whatever it asks and whether or not it has an
// answer; a request that reaches no app (no permission, no such process) is counted nowhere.
TEST_F(ActivityCountersTest, AnAccessibilityRequestIsCountedOnTheAppThatReceivesIt) {
    SimAccessibility ax(machine.desktop());
    const AXElementRef alpha = ax.createApplication(kAlpha);
    const AXElementRef beta = ax.createApplication(kBeta);
    const AXElementRef agent = ax.createApplication(kAgent);
    ax.copyAttributeValue(alpha, "AXExtrasMenuBar");
    ax.copyAttributeValue(alpha, "AXNoSuchAttribute");
    ax.copyElementAtPosition(alpha, 5, 5);
    ax.copyAttributeValue(beta, "AXExtrasMenuBar");
    ax.copyAttributeValue(agent, "AXExtrasMenuBar");
    ax.copyAttributeValue(ax.createApplication(4242), "AXExtrasMenuBar");
    machine.setPermissions({.accessibility = false, .screenRecording = true});
    ax.copyAttributeValue(alpha, "AXExtrasMenuBar");
    EXPECT_FALSE(ax.isProcessTrusted());

    EXPECT_EQ(countsOf(kAlpha)[Activity::accessibilityRequest], 3u);
    EXPECT_EQ(countsOf(kBeta)[Activity::accessibilityRequest], 1u);
    EXPECT_EQ(countsOf(kAgent)[Activity::accessibilityRequest], 1u);
    const std::vector<ActivityCounters::Record> records = counters().records();
    ASSERT_EQ(records.size(), 3u) << "nothing for a pid no app has";
    EXPECT_EQ(records[0].name, "MenuBarAgent");
    EXPECT_FALSE(records[0].isTuckly);
    const ActivityCounters::Totals totals = counters().totals();
    EXPECT_EQ(totals.otherApps[Activity::accessibilityRequest], 5u);
    EXPECT_EQ(totals.tuckly[Activity::accessibilityRequest], 0u);
    EXPECT_EQ(totals.otherApps.wakeUps(), 0u);
}

// The window server counts each list, shareable-content answer and capture for the process
// that asks, a capture it refuses included.
TEST_F(ActivityCountersTest, WindowServerRequestsAreCountedForTheProcessThatAsks) {
    SimWindowList windowList(machine.desktop(), tuckly());
    SimScreenCapture capture(machine.desktop(), tuckly());
    windowList.copyWindowInfo(window_list_option::onScreenOnly, kNullWindowID);
    windowList.copyWindowInfo(window_list_option::onScreenAboveWindow, 7);
    const auto content = capture.shareableContent(true, true);
    ASSERT_TRUE(std::holds_alternative<ShareableContent>(content));
    const ContentFilter filter =
        DesktopIndependentWindowFilter{std::get<ShareableContent>(content).windows.front()};
    capture.captureImage(filter, {200, 48, false, std::nullopt});
    machine.setPermissions({.accessibility = true, .screenRecording = false});
    capture.captureImage(filter, {200, 48, false, std::nullopt});
    capture.shareableContent(true, true);

    const ActivityCounts counts = countsOf(kTuckly);
    EXPECT_EQ(counts[Activity::windowListRequest], 2u);
    EXPECT_EQ(counts[Activity::shareableContentRequest], 2u);
    EXPECT_EQ(counts[Activity::capture], 2u);
    EXPECT_EQ(counts.wakeUps(), 0u);
    EXPECT_EQ(counters().totals().tuckly[Activity::capture], 2u);
}

// Each kind of wake-up is counted when it runs, once: not when it is scheduled, not for a timer
// invalidated before it fires, not for work dropped with its process.
TEST_F(ActivityCountersTest, WakeUpsAreCountedByKindWhenTheyRun) {
    ProcessDispatch dispatch(loop, &tuckly());
    dispatch.postMain([] {});
    dispatch.postMainAfter(seconds(2), [] {});
    dispatch.postMonitorCallback([] {});
    auto repeating = dispatch.scheduleTimer(seconds(1), /*repeats=*/true, [] {});
    auto cancelled = dispatch.scheduleTimer(seconds(1), /*repeats=*/false, [] {});
    cancelled->invalidate();
    EXPECT_EQ(countsOf(kTuckly).wakeUps(), 0u) << "nothing has run yet";

    loop.advance(seconds(3.5));
    ActivityCounts counts = countsOf(kTuckly);
    EXPECT_EQ(counts[Activity::mainQueueTask], 2u);
    EXPECT_EQ(counts[Activity::monitorCallback], 1u);
    EXPECT_EQ(counts[Activity::timerFired], 3u);
    EXPECT_EQ(counts.wakeUps(), 6u);

    dispatch.postMain([] {});
    dispatch.shutdown();
    loop.advance(seconds(3));
    EXPECT_EQ(countsOf(kTuckly).wakeUps(), 6u) << "a process that ended does not wake up";
}

// Scans count from many threads at once, and the first request to an app makes its record.
TEST_F(ActivityCountersTest, CountsFromManyThreadsAddUp) {
    constexpr int kThreads = 8;
    constexpr int kEach = 4800;  // a multiple of the 16 shared pids
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kEach; ++i) {
                counters().of(1000 + i % 16, "app", false).count(Activity::accessibilityRequest);
                counters().of(2000 + t, "own", false).count(Activity::accessibilityRequest);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counters().records().size(), 16u + kThreads);
    EXPECT_EQ(counters().totals().otherApps[Activity::accessibilityRequest],
              std::uint64_t(2 * kThreads * kEach));
    EXPECT_EQ(countsOf(1003)[Activity::accessibilityRequest], std::uint64_t(kThreads * kEach / 16));
}

// Through the script: a running Tuckly's scans show as requests to the other apps and its
// timers and tasks as its wake-ups; the sums are those of the processes listed, and a relaunch
// adds a record without taking anything from the totals.
TEST(ActivityStatsTest, StateReportsTotalsAndEachProcess) {
    testing::ScriptHarness harness;
    const auto answers = harness.run({
        R"({"cmd":"launch"})",
        R"({"cmd":"advance","seconds":10})",
        R"({"cmd":"state"})",
        R"({"cmd":"quit"})",
        R"({"cmd":"launch"})",
        R"({"cmd":"advance","seconds":10})",
        R"({"cmd":"state"})",
    });
    ASSERT_EQ(answers.size(), 7u);
    const json& first = answers[2].at("state").at("stats");
    const json& second = answers[6].at("state").at("stats");

    const auto sumOf = [](const json& stats, bool tuckly, const char* field) {
        std::uint64_t sum = 0;
        for (const json& process : stats.at("processes")) {
            if (process.at("isTuckly") == tuckly)
                sum += process.at(field).get<std::uint64_t>();
        }
        return sum;
    };
    for (const json* stats : {&first, &second}) {
        for (const char* field : {"accessibilityRequests", "wakeUps", "timersFired",
                                  "mainQueueTasks", "captures", "windowListRequests"}) {
            EXPECT_EQ(stats->at("tuckly").at(field), sumOf(*stats, true, field)) << field;
            EXPECT_EQ(stats->at("otherApps").at(field), sumOf(*stats, false, field)) << field;
        }
    }
    EXPECT_GT(first.at("otherApps").at("accessibilityRequests").get<int>(), 0);
    EXPECT_GT(first.at("tuckly").at("timersFired").get<int>(), 0);
    EXPECT_GT(first.at("tuckly").at("mainQueueTasks").get<int>(), 0);
    EXPECT_EQ(first.at("otherApps").at("wakeUps"), 0) << "other apps' own timers are not counted";
    EXPECT_GT(second.at("otherApps").at("accessibilityRequests"),
              first.at("otherApps").at("accessibilityRequests"));
    EXPECT_GT(second.at("tuckly").at("wakeUps"), first.at("tuckly").at("wakeUps"));

    std::vector<json> launches;
    for (const json& process : second.at("processes")) {
        if (process.at("isTuckly") == true)
            launches.push_back(process);
    }
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[1].at("pid"), answers[6].at("state").at("pid"));
    EXPECT_EQ(launches[1].at("name"), "Tuckly");
}

}  // namespace
}  // namespace tuckly::sim
