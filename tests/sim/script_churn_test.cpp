// A long run through the script mode: apps keep starting and quitting while items are hidden,
// and what the simulated system keeps of it stays bounded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/script_harness.h"

namespace tuckly::sim::testing {
namespace {

using nlohmann::json;

TEST(ScriptChurnTest, ReappliedRestrictionsLeaveABoundedRecordBehind) {
    ScriptHarness harness(scriptDesktopWithModes({{kAlphaID, "toggled"}}));
    std::vector<std::string> lines{R"({"cmd":"launch"})", R"({"cmd":"click"})",
                                   R"({"cmd":"advance","seconds":0.5})"};
    constexpr int kChurns = 60;
    for (int i = 0; i < kChurns; ++i) {
        const std::string pid = std::to_string(700 + i);
        lines.push_back(
            R"({"cmd":"app","action":"launch","app":{"pid":)" + pid +
            R"(,"name":"Churn","bundleID":"com.example.churn","executable":)"
            R"("/Applications/Churn.app/Contents/MacOS/Churn","items":[{"width":20}]}})");
        lines.push_back(R"({"cmd":"advance","seconds":0.5})");
        lines.push_back(R"({"cmd":"app","action":"quit","pid":)" + pid + "}");
        lines.push_back(R"({"cmd":"advance","seconds":0.5})");
    }
    lines.push_back(R"({"cmd":"state"})");
    const auto answers = harness.run(lines);
    ASSERT_EQ(answers.size(), lines.size());
    for (const json& answer : answers)
        ASSERT_EQ(answer.at("ok"), true) << answer;
    const json& state = answers.back().at("state");
    EXPECT_EQ(state.at("restriction").at("active"), true) << "still hiding after the churn";
    EXPECT_FALSE(onBar(state, kAlphaID));

    // Each change of the running apps re-applied the restriction with a new assertion.
    const auto kept = harness.machine().desktop().assessmentMode().assertions();
    EXPECT_LE(kept.size(), AssessmentMode::kEndedKept + 2) << "not one record per re-apply";
}

}  // namespace
}  // namespace tuckly::sim::testing
