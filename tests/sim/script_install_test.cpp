// Where the app lives and how it leaves, through the script mode: the move prompt must never
// lose the app, and an uninstall must never hide anything again or delete the settings of an
// app still running.

#include <gtest/gtest.h>

#include <fstream>

#include "sim/script_harness.h"

namespace tuckly::sim {
namespace {

using nlohmann::json;
using testing::kAlphaID;
using testing::kBetaID;
using testing::kScriptTucklyID;
using testing::onBar;
using testing::scriptDesktopWithModes;
using testing::ScriptHarness;

constexpr const char* kState = R"({"cmd":"state"})";
constexpr const char* kLaunch = R"({"cmd":"launch"})";

std::string advance(double seconds) {
    return R"({"cmd":"advance","seconds":)" + std::to_string(seconds) + "}";
}

// Tuckly runs through "/Apps", a link to /Applications. The system keeps an allowed app's
// items only for the literal folder, so hiding from there would take the toggle away.
class ThroughALinkToApplications : public ::testing::Test {
  protected:
    static DesktopConfig linkedDesktop() {
        DesktopConfig config = scriptDesktopWithModes({{kBetaID, "toggled"}, {kAlphaID, "always"}});
        config.bundlePath = "/Apps/Tuckly.app";
        return config;
    }
    ScriptHarness harness{linkedDesktop(), [](const std::filesystem::path& root) {
                              std::filesystem::create_directories(root / "Applications");
                              std::filesystem::create_directory_symlink("Applications",
                                                                        root / "Apps");
                          }};
};

// Neither the launch (with an "Always hidden" app) nor a click hides: each brings the move
// prompt, and the toggle stays on the bar.
TEST_F(ThroughALinkToApplications, HidingIsRefusedWithTheMovePromptAndTheToggleStays) {
    const auto answers = harness.run({
        kLaunch,
        advance(3),
        R"({"cmd":"answer","button":"Not Now"})",
        R"({"cmd":"click"})",
        R"({"cmd":"answer","button":"Not Now"})",
        advance(3),
        kState,
    });
    for (const auto& answer : answers)
        ASSERT_TRUE(answer.at("ok").get<bool>()) << answer.dump();
    EXPECT_EQ(answers[3].at("blocked"), "alert") << "the click brings the prompt";
    const json& state = answers[6].at("state");
    EXPECT_TRUE(onBar(state, kScriptTucklyID));
    EXPECT_EQ(state.at("isHidden"), false);
    EXPECT_FALSE(state.at("restriction").at("active").get<bool>());
    EXPECT_TRUE(onBar(state, kBetaID));
    ASSERT_EQ(state.at("alerts").size(), 2u);
    for (const auto& alert : state.at("alerts"))
        EXPECT_EQ(alert.at("message"), "Move Tuckly to the Applications folder");
}

// The app is in /Applications already: "Move and Relaunch" starts it by that name, copying and
// trashing nothing, and from there hiding works and the toggle stays.
TEST_F(ThroughALinkToApplications, MoveAndRelaunchStartsTheSameBundleFromApplications) {
    const auto answers = harness.run({
        kLaunch,
        advance(1),
        kState,
        R"({"cmd":"answer","button":"Move and Relaunch"})",
        kState,
        advance(3),
        R"({"cmd":"click"})",
        advance(0.1),
        kState,
    });
    for (const auto& answer : answers)
        ASSERT_TRUE(answer.at("ok").get<bool>()) << answer.dump();
    const json& relaunched = answers[4].at("state");
    EXPECT_EQ(relaunched.at("bundlePath"), "/Applications/Tuckly.app");
    EXPECT_NE(relaunched.at("pid"), answers[2].at("state").at("pid"));
    EXPECT_EQ(relaunched.at("files").at("/Applications"), json::array({"Tuckly.app"}));
    const json& trash = relaunched.at("files").at("/Users/ann/.Trash");
    EXPECT_TRUE(trash.is_null() || trash.empty()) << trash.dump();

    const json& hidden = answers[8].at("state");
    EXPECT_EQ(hidden.at("alerts").size(), 1u) << "no prompt in the new instance";
    EXPECT_EQ(hidden.at("isHidden"), true);
    EXPECT_FALSE(onBar(hidden, kBetaID));
    EXPECT_FALSE(onBar(hidden, kAlphaID));
    EXPECT_TRUE(onBar(hidden, kScriptTucklyID));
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
