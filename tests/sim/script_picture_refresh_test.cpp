// The picture refresh through the script mode, measured in captures per minute of mock time:
// an item that can never be confirmed must not make the app photograph the bar (and scan every
// app twice) on every tick while items are visible.

#include <gtest/gtest.h>

#include "platform/screen_capture.h"
#include "sim/script_harness.h"

namespace tuckly::sim {
namespace {

using testing::kBetaID;
using testing::scriptDesktopWithModes;
using testing::ScriptHarness;

constexpr const char* kCaptureFailed = "Tuckly: menu bar capture failed: ";
constexpr int kAttemptsPerCycle = 4;

std::string advance(double seconds) {
    return R"({"cmd":"advance","seconds":)" + std::to_string(seconds) + "}";
}

// Captures in [from, to) seconds after the first one.
int capturesBetween(const std::vector<TimePoint>& captures, double from, double to) {
    return int(std::count_if(captures.begin(), captures.end(), [&](TimePoint at) {
        const double since = toSeconds(at - captures.front());
        return since >= from && since < to;
    }));
}

// Beta, hidden with the toggle, is visible in the Shown state and can never be confirmed: the
// refresh tries a cycle, then backs off (30 s, doubling to 4 minutes).
TEST(ScriptPictureRefreshTest, AnItemThatNeverConfirmsIsRetriedOnlyAfterABackOff) {
    DesktopConfig rejected = scriptDesktopWithModes({{kBetaID, "toggled"}});
    rejected.apps[2].items[0].picture = "blank";  // a picture the slicer rejects
    DesktopConfig moving = scriptDesktopWithModes({{kBetaID, "toggled"}});
    moving.apps[2].shiftPoints = 3;  // its width changes between any two scans
    DesktopConfig failing = scriptDesktopWithModes({{kBetaID, "toggled"}});
    failing.faults.captureFails = true;
    const std::pair<const char*, DesktopConfig> cases[] = {
        {"rejected picture", rejected}, {"changing width", moving}, {"failing capture", failing}};

    for (const auto& [name, config] : cases) {
        ScriptHarness harness(config);
        const auto answers = harness.run({R"({"cmd":"launch"})", advance(610)});
        for (const auto& answer : answers)
            ASSERT_TRUE(answer.at("ok").get<bool>()) << name << ": " << answer.dump();

        const std::vector<TimePoint> captures = harness.machine().desktop().windowCaptures();
        ASSERT_GE(captures.size(), std::size_t(kAttemptsPerCycle)) << name << ": it did try";
        EXPECT_LE(capturesBetween(captures, 0, 60), 2 * kAttemptsPerCycle)
            << name << ": the first cycle and one after 30 s";
        EXPECT_LE(capturesBetween(captures, 300, 600), 2 * kAttemptsPerCycle)
            << name << ": at most one cycle every 4 minutes";
        EXPECT_LE(captures.size(), std::size_t(6 * kAttemptsPerCycle)) << name;

        if (std::string(name) == "failing capture") {
            const auto lines = harness.machine().log();
            const auto failures = std::count_if(lines.begin(), lines.end(), [](const auto& line) {
                return line.message.rfind(kCaptureFailed, 0) == 0;
            });
            EXPECT_EQ(failures * kAttemptsPerCycle, long(captures.size()))
                << "one line per cycle, not one per attempt";
        }
    }
}

// ScreenCaptureKit does not promise to answer: a capture left unanswered is given up after 5 s,
// so the cycle ends with one failure logged and the refresh runs the next cycle as planned.
TEST(ScriptPictureRefreshTest, ACaptureThatNeverAnswersEndsTheCycleAndTheNextOneRuns) {
    DesktopConfig silent = scriptDesktopWithModes({{kBetaID, "toggled"}});
    silent.faults.captureNeverAnswers = true;
    ScriptHarness harness(silent);
    const auto answers = harness.run({R"({"cmd":"launch"})", advance(120)});
    for (const auto& answer : answers)
        ASSERT_TRUE(answer.at("ok").get<bool>()) << answer.dump();

    const std::vector<TimePoint> captures = harness.machine().desktop().windowCaptures();
    ASSERT_GE(captures.size(), std::size_t(2 * kAttemptsPerCycle)) << "a second cycle ran";
    EXPECT_EQ(capturesBetween(captures, 0, 30), kAttemptsPerCycle);
    for (std::size_t i = 1; i < kAttemptsPerCycle; ++i)
        EXPECT_GE(toSeconds(captures[i] - captures[i - 1]), 5) << "each waited its 5 s";

    const auto lines = harness.machine().log();
    const auto timedOut = std::count_if(lines.begin(), lines.end(), [](const auto& line) {
        return line.message == std::string(kCaptureFailed) + screen_capture_error::timedOut;
    });
    EXPECT_EQ(timedOut * kAttemptsPerCycle, long(captures.size())) << "one line per cycle";
}

}  // namespace
}  // namespace tuckly::sim
