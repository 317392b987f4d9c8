// The hiding state through the script mode, where it must never disagree with the bar: a refused
// activation, a change of the running applications while an activation is on its way, auto-hide
// where no hide can happen, and the launch hide after the user has already chosen.

#include <gtest/gtest.h>

#include "sim/script_harness.h"

namespace tuckly::sim {
namespace {

using nlohmann::json;
using testing::kAlphaID;
using testing::kBetaID;
using testing::onBar;
using testing::scriptDesktopWithModes;
using testing::ScriptHarness;

constexpr const char* kState = R"({"cmd":"state"})";
constexpr const char* kLaunch = R"({"cmd":"launch"})";
constexpr const char* kClick = R"({"cmd":"click"})";
constexpr const char* kLaunchDelta =
    R"({"cmd":"app","action":"launch","app":{"pid":120,"bundleID":"com.example.delta",)"
    R"("name":"Delta","executable":"/Applications/Delta.app/Contents/MacOS/Delta",)"
    R"("items":[{"width":20}]}})";

std::string advance(double seconds) {
    return R"({"cmd":"advance","seconds":)" + std::to_string(seconds) + "}";
}

std::vector<std::string> alertMessages(const json& state) {
    std::vector<std::string> messages;
    for (const auto& alert : state.at("alerts"))
        messages.push_back(alert.at("message").get<std::string>());
    return messages;
}

// Hidden, then a re-apply the system refuses: the old assertion must not stay in force under
// a state that says the items are shown, and a click afterwards hides again.
TEST(ScriptHidingStateTest, ARefusedReapplyShowsEverythingAndAClickHidesAgain) {
    ScriptHarness harness(scriptDesktopWithModes({{kBetaID, "toggled"}, {kAlphaID, "always"}}));
    const auto answers = harness.run({
        kLaunch,
        kClick,
        advance(0.1),
        R"({"cmd":"fault","activationRefused":true})",
        kLaunchDelta,
        advance(0.5),  // the re-apply is refused; its alert opens
        kState,
        R"({"cmd":"answer","button":"OK"})",
        R"({"cmd":"fault","activationRefused":false})",
        kClick,
        advance(0.1),
        kState,
    });
    for (const auto& answer : answers)
        ASSERT_TRUE(answer.at("ok").get<bool>()) << answer.dump();

    const json& refused = answers[6].at("state");
    EXPECT_EQ(alertMessages(refused), std::vector<std::string>{"Couldn't hide items"})
        << "one alert";
    EXPECT_EQ(refused.at("isHidden"), false);
    EXPECT_EQ(refused.at("showingAll"), true);
    EXPECT_FALSE(refused.at("restriction").at("active").get<bool>());
    EXPECT_EQ(refused.at("toggle").at("symbol"), "ellipsis.rectangle.fill");
    for (const char* key : {kAlphaID, kBetaID, "com.example.delta"})
        EXPECT_TRUE(onBar(refused, key)) << key << ": the bar shows what the state says";

    const json& hiddenAgain = answers[11].at("state");
    EXPECT_EQ(hiddenAgain.at("isHidden"), true);
    EXPECT_FALSE(onBar(hiddenAgain, kBetaID));
    EXPECT_FALSE(onBar(hiddenAgain, kAlphaID));
    EXPECT_TRUE(onBar(hiddenAgain, "com.example.delta"));
    EXPECT_EQ(hiddenAgain.at("alerts").size(), 1u);
}

// The row opened by a right-click closes when the hide behind it is refused.
TEST(ScriptHidingStateTest, ARefusalAfterTheRowOpenedClosesTheRow) {
    ScriptHarness harness(scriptDesktopWithModes({{kBetaID, "toggled"}}));
    const auto answers = harness.run({
        kLaunch,
        R"({"cmd":"fault","activationRefused":true,"activationDelaySeconds":0.5})",
        R"({"cmd":"click","button":"right"})",
        advance(0.3),
        kState,
        advance(0.3),
        kState,
    });
    for (const auto& answer : answers)
        ASSERT_TRUE(answer.at("ok").get<bool>()) << answer.dump();
    EXPECT_TRUE(answers[4].at("state").at("row").at("visible").get<bool>());
    const json& refused = answers[6].at("state");
    EXPECT_FALSE(refused.at("row").at("visible").get<bool>());
    EXPECT_EQ(alertMessages(refused), std::vector<std::string>{"Couldn't hide items"});
}

// An app started while the hide's activation is still on its way is not left out: its
// items stay (it is "Always show") once the re-apply lands.
TEST(ScriptHidingStateTest, AnAppStartedWhileTheActivationIsPendingIsApplied) {
    ScriptHarness harness(scriptDesktopWithModes({{kBetaID, "toggled"}}));
    const auto answers = harness.run({
        kLaunch,
        R"({"cmd":"fault","activationDelaySeconds":0.2})",
        kClick,
        advance(0.1),
        kLaunchDelta,
        advance(1),
        kState,
    });
    for (const auto& answer : answers)
        ASSERT_TRUE(answer.at("ok").get<bool>()) << answer.dump();
    const json& state = answers[6].at("state");
    EXPECT_TRUE(state.at("restriction").at("active").get<bool>());
    EXPECT_TRUE(onBar(state, "com.example.delta"));
    EXPECT_FALSE(onBar(state, kBetaID));
}

// A mode change in Settings arms no auto-hide where hiding cannot happen: outside
// /Applications it would reopen the move prompt, without the framework it would say "Hiding is
// unavailable", each time on its own, 10 s after the change.
TEST(ScriptHidingStateTest, NoAutoHideWhereNoHideCanHappen) {
    DesktopConfig outside = testing::scriptDesktop();
    outside.bundlePath = "/Users/ann/Downloads/Tuckly.app";
    DesktopConfig withoutFramework = testing::scriptDesktop();
    withoutFramework.faults.restriction = RestrictionAvailability::missingLibrary;
    const std::pair<const char*, DesktopConfig> cases[] = {{"outside /Applications", outside},
                                                           {"framework missing", withoutFramework}};
    for (const auto& [name, config] : cases) {
        ScriptHarness harness(scriptDesktopWithModes({}, config));
        const auto answers = harness.run({
            kLaunch,
            advance(1),
            R"({"cmd":"answer","button":"Not Now"})",  // the move prompt, or queued
            R"({"cmd":"settings","action":"open"})",
            R"({"cmd":"settings","action":"setMode","key":"com.example.beta","mode":"toggled"})",
            kState,
            advance(15),
            kState,
        });
        for (std::size_t i = 3; i < answers.size(); ++i)
            ASSERT_TRUE(answers[i].at("ok").get<bool>()) << name << ": " << answers[i].dump();
        EXPECT_FALSE(answers[5].at("state").at("autoHideArmed").get<bool>()) << name;
        const json& later = answers[7].at("state");
        EXPECT_FALSE(later.at("autoHideArmed").get<bool>()) << name;
        EXPECT_EQ(later.at("isHidden"), false) << name;
        for (const auto& alert : later.at("alerts"))
            EXPECT_FALSE(alert.at("open").get<bool>()) << name << ": " << alert.dump();
        const auto messages = alertMessages(later);
        EXPECT_LE(messages.size(), 1u) << name << ": only the launch's move prompt";
    }
}

// What the user chose in the first moments after launch stands: the launch hide, due when the
// first photograph is in (or at 3 s), does not undo it.
TEST(ScriptHidingStateTest, AChoiceBeforeTheLaunchHideCancelsIt) {
    struct Case {
        const char* name;
        std::vector<std::string> clicks;  // 0.1 s apart, from 0.3 s after launch
        bool showingAll;
    };
    const Case cases[] = {
        {"show everything", {R"({"cmd":"click","modifiers":["option"]})"}, true},
        {"hide, then show", {kClick, kClick}, false},
    };
    for (const Case& c : cases) {
        DesktopConfig config = scriptDesktopWithModes({{kBetaID, "toggled"}});
        config.defaults["hideOnLaunch"] = PropertyValue(true);
        ScriptHarness harness(config);
        std::vector<std::string> lines{kLaunch, advance(0.3)};
        for (const std::string& click : c.clicks)
            lines.insert(lines.end(), {click, advance(0.1)});
        lines.insert(lines.end(), {advance(4), kState});
        const auto answers = harness.run(lines);
        for (const auto& answer : answers)
            ASSERT_TRUE(answer.at("ok").get<bool>()) << c.name << ": " << answer.dump();
        const json& state = answers.back().at("state");
        EXPECT_EQ(state.at("isHidden"), false) << c.name;
        EXPECT_EQ(state.at("showingAll"), c.showingAll) << c.name;
        EXPECT_TRUE(onBar(state, kBetaID)) << c.name;
    }
}

// The menu's first entry does what its title said when the menu opened, though the launch
// hide came due while it was open.
TEST(ScriptHidingStateTest, TheMenusHideEntryHidesThoughTheStateChangedWhileItWasOpen) {
    DesktopConfig config = scriptDesktopWithModes({{kBetaID, "toggled"}});
    config.defaults["hideOnLaunch"] = PropertyValue(true);
    ScriptHarness harness(config);
    const auto answers = harness.run({
        kLaunch,
        advance(0.2),
        R"({"cmd":"click","modifiers":["control"]})",
        kState,
        advance(4),
        kState,
        R"({"cmd":"menu","title":"Hide Items"})",
        advance(0.1),
        kState,
    });
    for (const auto& answer : answers)
        ASSERT_TRUE(answer.at("ok").get<bool>()) << answer.dump();
    EXPECT_EQ(answers[2].at("blocked"), "menu");
    EXPECT_EQ(answers[3].at("state").at("menus")[0].at("entries")[0], "Hide Items");
    EXPECT_EQ(answers[5].at("state").at("isHidden"), true) << "the launch hide ran meanwhile";
    const json& after = answers[8].at("state");
    EXPECT_EQ(after.at("isHidden"), true);
    EXPECT_FALSE(onBar(after, kBetaID));
}

}  // namespace
}  // namespace tuckly::sim
