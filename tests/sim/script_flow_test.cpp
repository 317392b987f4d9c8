// Whole flows of the app driven through the script mode, checked in what `state` shows.

#include <gtest/gtest.h>

#include "sim/script_harness.h"

namespace tuckly::sim {
namespace {

using nlohmann::json;
using testing::kAgentID;
using testing::kAlphaID;
using testing::kBetaID;
using testing::kGammaID;
using testing::kHelperKey;
using testing::kScriptTucklyID;
using testing::onBar;
using testing::ScriptHarness;

constexpr const char* kState = R"({"cmd":"state"})";
constexpr const char* kSettle = R"({"cmd":"advance","seconds":0.1})";
constexpr const char* kHint =
    "\nRight-click: second row · ⌥-click: show everything · ⌃-click: menu";

std::vector<int> codesExcept(std::initializer_list<int> hidden) {
    std::vector<int> codes;
    for (int code = 0; code < 256; ++code) {
        if (std::find(hidden.begin(), hidden.end(), code) == hidden.end())
            codes.push_back(code);
    }
    return codes;
}

std::vector<std::string> everyItem() {
    return {kHelperKey,         kGammaID, kBetaID, kBetaID, kAlphaID, "system-item:battery",
            "system-item:wifi", "clock"};
}

// Alpha always hidden; Beta and Wi-Fi hidden by the toggle; "hideOnLaunch" false.
class ScriptFlowTest : public ::testing::Test {
  protected:
    ScriptHarness harness{testing::scriptDesktopWithModes(
        {{kAlphaID, "always"}, {kBetaID, "toggled"}, {"system-item:wifi", "toggled"}})};

    void expectShownIcon(const json& state) {
        EXPECT_EQ(state.at("toggle").at("symbol"), "ellipsis.rectangle.fill");
        EXPECT_EQ(state.at("toggle").at("tooltip"), std::string("Hide items") + kHint);
        const bool everything = state.at("showingAll") == true;
        EXPECT_EQ(state.at("toggle").at("label"),
                  everything ? "Tuckly, everything shown" : "Tuckly, items shown");
    }
    void expectHiddenIcon(const json& state) {
        EXPECT_EQ(state.at("toggle").at("symbol"), "ellipsis.rectangle");
        EXPECT_EQ(state.at("toggle").at("tooltip"), std::string("Show hidden items") + kHint);
        EXPECT_EQ(state.at("toggle").at("label"), "Tuckly, items hidden");
    }
    // Hidden: the always and toggled apps, Wi-Fi, and the helper no restriction can allow.
    void expectHiddenBar(const json& state) {
        const json& restriction = state.at("restriction");
        EXPECT_EQ(restriction.at("active"), true);
        EXPECT_EQ(restriction.at("allowedBundleIDs"), json({kAgentID, kGammaID, kScriptTucklyID}));
        EXPECT_EQ(restriction.at("allowedSystemItems"), json(codesExcept({6})));
        EXPECT_EQ(restriction.at("hiddenSystemItems"), json({6}));
        EXPECT_EQ(
            testing::barKeys(state),
            (std::vector<std::string>{kGammaID, "system-item:battery", kScriptTucklyID, "clock"}));
    }
};

TEST_F(ScriptFlowTest, HideShowEverythingAndTheMenuChangeExactlyTheChosenItems) {
    const auto answers = harness.run({
        R"({"cmd":"launch"})",                                        // 0
        R"({"cmd":"advance","seconds":0.5})",                         // 1
        kState,                                                       // 2 Shown
        R"({"cmd":"click","button":"left"})",                         // 3
        kSettle,                                                      // 4
        kState,                                                       // 5 Hidden
        R"({"cmd":"click","button":"left","modifiers":["option"]})",  // 6
        kSettle,                                                      // 7
        kState,                                                       // 8 Everything
        R"({"cmd":"click","button":"left","modifiers":["control"],"menu":"Hide Items"})",  // 9
        kSettle,                                                                           // 10
        kState,               // 11 Hidden
        R"({"cmd":"quit"})",  // 12
        kState,               // 13 Ended
    });
    for (const auto& answer : answers)
        ASSERT_EQ(answer.at("ok"), true) << answer.dump();

    const json& shown = answers[2].at("state");
    EXPECT_EQ(shown.at("isHidden"), false);
    EXPECT_EQ(shown.at("showingAll"), false);
    expectShownIcon(shown);
    EXPECT_EQ(shown.at("restriction").at("allowedBundleIDs"),
              json({kAgentID, kBetaID, kGammaID, kScriptTucklyID}));
    EXPECT_EQ(shown.at("restriction").at("hiddenSystemItems"), json::array());
    EXPECT_EQ(testing::barKeys(shown),
              (std::vector<std::string>{kGammaID, kBetaID, kBetaID, "system-item:battery",
                                        "system-item:wifi", kScriptTucklyID, "clock"}))
        << "only the always app and the helper are gone";

    const json& hidden = answers[5].at("state");
    EXPECT_EQ(hidden.at("isHidden"), true);
    EXPECT_EQ(hidden.at("showingAll"), false);
    expectHiddenIcon(hidden);
    expectHiddenBar(hidden);

    const json& everything = answers[8].at("state");
    EXPECT_EQ(everything.at("isHidden"), false);
    EXPECT_EQ(everything.at("showingAll"), true);
    expectShownIcon(everything);
    EXPECT_EQ(everything.at("restriction").at("active"), false);
    EXPECT_EQ(everything.at("restriction").at("allowedBundleIDs"), nullptr);
    auto withToggle = everyItem();
    withToggle.insert(withToggle.end() - 1, kScriptTucklyID);
    EXPECT_EQ(testing::barKeys(everything), withToggle);

    EXPECT_EQ(answers[9], json::parse(R"({"ok":true,"chosen":"Hide Items"})"));
    const json& again = answers[11].at("state");
    EXPECT_EQ(again.at("isHidden"), true);
    EXPECT_EQ(again.at("showingAll"), false);
    expectHiddenIcon(again);
    expectHiddenBar(again);
    EXPECT_TRUE(again.at("alerts").empty()) << "no step needed to explain itself";

    const json& ended = answers[13].at("state");
    EXPECT_EQ(ended.at("running"), false);
    EXPECT_EQ(ended.at("restriction").at("active"), false);
    EXPECT_EQ(testing::barKeys(ended), everyItem()) << "every item is back";
    for (const auto& item : ended.at("menubar"))
        EXPECT_EQ(item.at("screen"), 0);
}

TEST_F(ScriptFlowTest, MenuBarItemsAreListedLeftToRightWithTheirFrames) {
    const auto answers = harness.run({R"({"cmd":"launch"})", kState});
    const json& items = answers[1].at("state").at("menubar");
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back().at("key"), "clock");
    EXPECT_EQ(items.back().at("x").get<double>() + items.back().at("width").get<double>(), 1512)
        << "flush with the screen's right edge";
    for (std::size_t i = 1; i < items.size(); ++i)
        EXPECT_EQ(items[i - 1].at("x").get<double>() + items[i - 1].at("width").get<double>(),
                  items[i].at("x").get<double>())
            << "item " << i << " follows its left neighbour without a gap";
}

// Tuckly started from the Downloads folder, with an app to hide.
DesktopConfig desktopInDownloads() {
    DesktopConfig config = testing::scriptDesktopWithModes({{kAlphaID, "always"}});
    config.bundlePath = "/Users/ann/Downloads/Tuckly.app";
    return config;
}

TEST(ScriptMoveTest, MoveAndRelaunchCopiesTheBundleAndRunsItFromApplications) {
    ScriptHarness harness(desktopInDownloads());
    const auto answers = harness.run({
        R"({"cmd":"launch"})",
        R"({"cmd":"advance","seconds":0.59})",
        kState,
        R"({"cmd":"advance","seconds":0.02})",
        kState,
        R"({"cmd":"answer","button":"Move and Relaunch"})",
        kState,
        R"({"cmd":"advance","seconds":0.5})",
        kState,
    });
    const json& first = answers[0];
    EXPECT_EQ(first.at("bundlePath"), "/Users/ann/Downloads/Tuckly.app");
    EXPECT_TRUE(answers[2].at("state").at("alerts").empty()) << "not before 0.6 s";
    EXPECT_EQ(answers[3], json::parse(R"({"ok":true,"blocked":"alert"})"));
    EXPECT_EQ(answers[4].at("state").at("alerts")[0].at("time"), 0.6);
    EXPECT_EQ(answers[5], json::parse(R"({"ok":true})"));

    const json& relaunched = answers[6].at("state");
    EXPECT_EQ(relaunched.at("running"), true);
    EXPECT_NE(relaunched.at("pid"), first.at("pid")) << "a new instance";
    EXPECT_EQ(relaunched.at("bundlePath"), "/Applications/Tuckly.app");
    EXPECT_EQ(relaunched.at("alerts")[0].at("answer"), "Move and Relaunch");
    EXPECT_EQ(relaunched.at("time"), 0.61)
        << "the relaunch completed within the step that was waiting in the prompt";

    Machine& machine = harness.machine();
    std::error_code ignored;
    EXPECT_TRUE(std::filesystem::exists(
        *machine.realPath("/Applications/Tuckly.app/Contents/Info.plist"), ignored));
    EXPECT_TRUE(std::filesystem::exists(
        *machine.realPath("/Users/ann/Downloads/Tuckly.app/Contents/Info.plist"), ignored))
        << "the bundle is copied, not moved";

    const json& started = answers[8].at("state");
    EXPECT_EQ(started.at("alerts").size(), 1u) << "no prompt from /Applications";
    EXPECT_EQ(started.at("restriction").at("active"), true) << "the new instance hides";
    EXPECT_FALSE(onBar(started, kAlphaID));
    EXPECT_TRUE(onBar(started, kScriptTucklyID)) << "its own toggle stays";
}

TEST(ScriptMoveTest, CopyFailureReportsItAndKeepsRunningWhereItIs) {
    ScriptHarness harness(desktopInDownloads());
    const auto answers = harness.run({
        R"({"cmd":"fault","copyFails":true})",
        R"({"cmd":"launch"})",
        R"({"cmd":"answer","button":"Move and Relaunch"})",
        R"({"cmd":"advance","seconds":1})",
        kState,
        R"({"cmd":"answer","button":"OK"})",
        kState,
    });
    EXPECT_EQ(answers[2], json::parse(R"({"ok":true,"queued":true})"));
    EXPECT_EQ(answers[3], json::parse(R"({"ok":true,"blocked":"alert"})"))
        << "the prompt took the queued answer; the error alert waits";
    const json& failed = answers[4].at("state");
    ASSERT_EQ(failed.at("alerts").size(), 2u);
    EXPECT_EQ(failed.at("alerts")[1].at("message"), "Couldn't move the app");
    EXPECT_EQ(failed.at("alerts")[1].at("buttons"), json({"OK"}));
    EXPECT_EQ(answers[6].at("state").at("bundlePath"), "/Users/ann/Downloads/Tuckly.app");
    EXPECT_EQ(answers[6].at("state").at("running"), true);
    EXPECT_EQ(answers[6].at("state").at("pid"), answers[1].at("pid"));
}

}  // namespace
}  // namespace tuckly::sim
