// Where the app lives and how it leaves, through the script mode: the move prompt must never
// lose the app, and an uninstall must never hide anything again or delete the settings of an
// app still running.

#include <gtest/gtest.h>

#include <fstream>

#include "sim/script_harness.h"

namespace tuckly::sim {
namespace {

using nlohmann::json;
using testing::kBetaID;
using testing::onBar;
using testing::scriptDesktopWithModes;
using testing::ScriptHarness;

constexpr const char* kState = R"({"cmd":"state"})";
constexpr const char* kLaunch = R"({"cmd":"launch"})";

std::string advance(double seconds) {
    return R"({"cmd":"advance","seconds":)" + std::to_string(seconds) + "}";
}

bool contains(const json& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Reached through a link to /Applications, the app is in /Applications: no move prompt, and
// so no "Move and Relaunch" that would put the running app itself in the Trash.
TEST(ScriptInstallTest, ABundleReachedThroughALinkToApplicationsIsInPlace) {
    DesktopConfig config = scriptDesktopWithModes({{kBetaID, "toggled"}});
    config.bundlePath = "/Apps/Tuckly.app";
    ScriptHarness harness(config, [](const std::filesystem::path& root) {
        std::filesystem::create_directories(root / "Applications");
        std::filesystem::create_directory_symlink("Applications", root / "Apps");
    });
    const auto answers = harness.run({
        kLaunch,
        advance(1),
        R"({"cmd":"click"})",
        advance(0.1),
        kState,
    });
    for (const auto& answer : answers)
        ASSERT_TRUE(answer.at("ok").get<bool>()) << answer.dump();
    EXPECT_FALSE(answers[1].contains("blocked")) << "no prompt";
    const json& state = answers[4].at("state");
    EXPECT_TRUE(state.at("alerts").empty());
    EXPECT_EQ(state.at("isHidden"), true);
    EXPECT_FALSE(onBar(state, kBetaID));
    EXPECT_TRUE(contains(state.at("files").at("/Applications"), "Tuckly.app"));
}

// A bundle that cannot be made is a failed install: the next launch keeps the bundle it had
// rather than running from one that is not there.
TEST(ScriptInstallTest, InstallThatCannotCreateTheBundleFailsAndChangesNothing) {
    ScriptHarness harness(scriptDesktopWithModes({}), [](const std::filesystem::path& root) {
        std::filesystem::create_directories(root / "Users" / "ann");
        std::ofstream(root / "Users" / "ann" / "Apps") << "a file where a folder should be";
    });
    const auto answers = harness.run({
        R"({"cmd":"install","path":"/Users/ann/Apps/Tuckly.app"})",
        kState,
    });
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].at("ok"), false) << answers[0].dump();
    EXPECT_NE(testing::errorOf(answers[0]).find("cannot create /Users/ann/Apps/Tuckly.app"),
              std::string::npos)
        << answers[0].dump();
    EXPECT_NE(answers[1].at("state").at("bundlePath"), "/Users/ann/Apps/Tuckly.app");
    EXPECT_EQ(answers[1].at("state").at("bundleInstalled"), true);
}

// The delayed prompt of the launch comes due while the prompt a click opened is still up: one
// prompt, never two stacked.
TEST(ScriptInstallTest, TwoMovePromptsNeverStack) {
    DesktopConfig config = scriptDesktopWithModes({{kBetaID, "toggled"}});
    config.bundlePath = "/Users/ann/Downloads/Tuckly.app";
    ScriptHarness harness(config);
    const auto answers = harness.run({
        kLaunch,
        R"({"cmd":"click"})",
        advance(1),
        kState,
        R"({"cmd":"answer","button":"Not Now"})",
        advance(1),
        kState,
    });
    for (const auto& answer : answers)
        ASSERT_TRUE(answer.at("ok").get<bool>()) << answer.dump();
    EXPECT_EQ(answers[1].at("blocked"), "alert");
    ASSERT_EQ(answers[3].at("state").at("alerts").size(), 1u);
    const json& after = answers[6].at("state");
    ASSERT_EQ(after.at("alerts").size(), 1u);
    EXPECT_FALSE(after.at("alerts")[0].at("open").get<bool>());
}

// Once the uninstall is confirmed nothing hides again before the app has quit: here the
// auto-hide armed by the last show comes due while the Trash failure's alert is open.
TEST(ScriptInstallTest, AfterTheUninstallIsConfirmedNothingHidesAgain) {
    DesktopConfig config = scriptDesktopWithModes({{kBetaID, "toggled"}});
    config.faults.recycleFails = true;
    ScriptHarness harness(config);
    const auto answers = harness.run({
        kLaunch,
        R"({"cmd":"click"})",
        advance(0.1),
        R"({"cmd":"click"})",  // shown again: auto-hide in 10 s
        advance(1),
        R"({"cmd":"settings","action":"open"})",
        R"({"cmd":"settings","action":"uninstall"})",
        R"({"cmd":"answer","button":"Uninstall"})",
        kState,
        advance(15),
        kState,
        R"({"cmd":"answer","button":"OK"})",
        kState,
    });
    for (const auto& answer : answers)
        ASSERT_TRUE(answer.at("ok").get<bool>()) << answer.dump();
    const json& failing = answers[8].at("state");
    ASSERT_EQ(failing.at("alerts").size(), 2u);
    EXPECT_EQ(failing.at("alerts")[1].at("message"), "Couldn't move Tuckly to the Trash");
    EXPECT_EQ(failing.at("autoHideArmed"), false);
    const json& later = answers[10].at("state");
    EXPECT_FALSE(later.at("restriction").at("active").get<bool>());
    EXPECT_TRUE(onBar(later, kBetaID));
    EXPECT_EQ(later.at("isHidden"), false);
    EXPECT_EQ(answers[12].at("state").at("running"), false);
}

}  // namespace
}  // namespace tuckly::sim
