// The live behaviour driven through the script mode: an app that starts while hiding is active,
// the clock lift, a pick that reveals and presses, and the commands' input checks.

#include <gtest/gtest.h>

#include "sim/desktop_file.h"
#include "sim/script_harness.h"

namespace tuckly::sim {
namespace {

using nlohmann::json;
using testing::kAgentID;
using testing::kBetaID;
using testing::onBar;
using testing::scriptDesktopWithModes;
using testing::ScriptHarness;

constexpr const char* kState = R"({"cmd":"state"})";

std::string advance(double seconds) {
    return R"({"cmd":"advance","seconds":)" + std::to_string(seconds) + "}";
}

// Launch, hide, rest the pointer on the clock (right end of the 1512-point bar), look: the
// state is the sixth answer.
std::vector<std::string> hideAndRestOnTheClock() {
    return {
        R"({"cmd":"launch"})", R"({"cmd":"click"})",
        advance(0.1),          R"({"cmd":"mouse","event":"move","x":1450,"y":12})",
        advance(0.1),          kState,
    };
}

TEST(ScriptLiveTest, AnAppStartedWhileHidingComesBackAQuarterSecondLater) {
    ScriptHarness harness(scriptDesktopWithModes({{kBetaID, "toggled"}}));
    const auto answers = harness.run({
        R"({"cmd":"launch"})",
        R"({"cmd":"click"})",
        advance(0.1),
        R"({"cmd":"app","action":"launch","app":{"pid":120,"bundleID":"com.example.delta",)"
        R"("name":"Delta","executable":"/Applications/Delta.app/Contents/MacOS/Delta",)"
        R"("items":[{"width":20}]}})",
        advance(0.24),
        kState,
        advance(0.11),
        kState,
        R"({"cmd":"app","action":"quit","pid":120})",
        advance(0.5),
        kState,
    });
    ASSERT_EQ(answers.size(), 11u);
    for (const auto& answer : answers)
        ASSERT_TRUE(answer.at("ok").get<bool>()) << answer.dump();
    EXPECT_EQ(answers[3].at("pid"), 120);
    EXPECT_FALSE(onBar(answers[5].at("state"), "com.example.delta")) << "not before 0.25 s";
    EXPECT_TRUE(onBar(answers[7].at("state"), "com.example.delta"));
    EXPECT_FALSE(onBar(answers[7].at("state"), kBetaID));
    EXPECT_FALSE(onBar(answers[10].at("state"), "com.example.delta"));
}

// The page counts down to the auto-hide from `autoHideAt`: set while the timer is armed, on the
// clock of `time`, and gone once it fired.
TEST(ScriptLiveTest, TheStateSaysWhenTheAutoHideFires) {
    DesktopConfig config = scriptDesktopWithModes({{kBetaID, "toggled"}});
    config.defaults["autoHideSeconds"] = PropertyValue(5);
    ScriptHarness harness(std::move(config));
    const auto answers = harness.run({
        kState,
        R"({"cmd":"launch"})",
        R"({"cmd":"click"})",
        advance(0.1),
        kState,
        R"({"cmd":"click"})",
        advance(2),
        kState,
        advance(3.5),
        kState,
    });
    ASSERT_EQ(answers.size(), 10u);
    for (const auto& answer : answers)
        ASSERT_TRUE(answer.at("ok").get<bool>()) << answer.dump();
    EXPECT_TRUE(answers[0].at("state").at("autoHideAt").is_null()) << "no app runs";
    EXPECT_TRUE(answers[4].at("state").at("autoHideAt").is_null()) << "hidden: nothing armed";
    const json& armed = answers[7].at("state");
    ASSERT_TRUE(armed.at("autoHideArmed").get<bool>());
    EXPECT_NEAR(armed.at("autoHideAt").get<double>() - armed.at("time").get<double>(), 3.0, 0.1);
    const json& fired = answers[9].at("state");
    EXPECT_TRUE(fired.at("isHidden").get<bool>());
    EXPECT_TRUE(fired.at("autoHideAt").is_null());
}

TEST(ScriptLiveTest, ThePointerOnTheClockLiftsHidingUntilItLeaves) {
    ScriptHarness harness(scriptDesktopWithModes({{kBetaID, "toggled"}}));
    std::vector<std::string> lines = hideAndRestOnTheClock();
    lines.insert(lines.end(), {
                                  R"({"cmd":"mouse","event":"move","x":200,"y":400})",
                                  advance(0.45),
                                  kState,
                                  advance(0.2),
                                  kState,
                              });
    const auto answers = harness.run(lines);
    const json& onClock = answers[5].at("state");
    EXPECT_EQ(onClock.at("pointer"), json::array({1450, 12}));
    EXPECT_TRUE(onClock.at("liftedForClock").get<bool>());
    EXPECT_FALSE(onClock.at("restriction").at("active").get<bool>());
    EXPECT_TRUE(onBar(onClock, kBetaID));
    EXPECT_TRUE(answers[8].at("state").at("liftedForClock").get<bool>()) << "0.45 s after";
    const json& after = answers[10].at("state");
    EXPECT_FALSE(after.at("liftedForClock").get<bool>());
    EXPECT_FALSE(onBar(after, kBetaID)) << "hidden again";
}

// People reach the clock by pushing the pointer against the top edge, where AppKit reports
// the pointer at the screen's maxY.
TEST(ScriptLiveTest, ThePointerPinnedToTheTopEdgeLiftsHiding) {
    ScriptHarness harness(scriptDesktopWithModes({{kBetaID, "toggled"}}));
    const auto answers = harness.run({
        R"({"cmd":"launch"})",
        R"({"cmd":"click"})",
        advance(0.1),
        R"({"cmd":"mouse","event":"move","x":1450,"y":0})",
        advance(0.1),
        kState,
    });
    const json& state = answers[5].at("state");
    EXPECT_EQ(state.at("pointer"), json::array({1450, 0}));
    EXPECT_TRUE(state.at("liftedForClock").get<bool>());
    EXPECT_TRUE(onBar(state, kBetaID));
}

// A show and a hide while the pointer rests on the clock decide the bar; the lift they end
// must not stay set, or resting on the clock would never lift again.
TEST(ScriptLiveTest, AfterAHideDuringALiftRestingOnTheClockLiftsAgain) {
    ScriptHarness harness(scriptDesktopWithModes({{kBetaID, "toggled"}}));
    std::vector<std::string> lines = hideAndRestOnTheClock();
    lines.insert(lines.end(), {
                                  R"({"cmd":"click"})",
                                  advance(0.1),
                                  R"({"cmd":"click"})",
                                  advance(0.1),
                                  kState,
                                  R"({"cmd":"mouse","event":"move","x":1451,"y":12})",
                                  advance(0.1),
                                  kState,
                              });
    const auto answers = harness.run(lines);
    for (const auto& answer : answers)
        ASSERT_TRUE(answer.at("ok").get<bool>()) << answer.dump();
    const json& hidden = answers[10].at("state");
    EXPECT_EQ(hidden.at("isHidden"), true);
    EXPECT_TRUE(hidden.at("restriction").at("active").get<bool>());
    EXPECT_FALSE(hidden.at("liftedForClock").get<bool>());
    EXPECT_FALSE(onBar(hidden, kBetaID));
    const json& lifted = answers[13].at("state");
    EXPECT_TRUE(lifted.at("liftedForClock").get<bool>());
    EXPECT_TRUE(onBar(lifted, kBetaID));
}

// The desktop file's clockHit decides what the agent answers over the clock, and so whether
// resting the pointer there lifts hiding: the clock or its container does, a part deep inside
// it does not.
TEST(ScriptLiveTest, TheDesktopFilesClockHitDecidesWhetherTheClockLifts) {
    const std::pair<const char*, bool> cases[] = {
        {"clock", true}, {"container", true}, {"innerPart", false}};
    for (const auto& [hit, lifts] : cases) {
        const json desktop = {
            {"screens", {{{"frame", {0, 0, 1512, 982}}}}},
            {"apps",
             {{{"pid", 300},
               {"bundleID", kAgentID},
               {"name", "MenuBarAgent"},
               {"executable",
                "/System/Library/CoreServices/MenuBarAgent.app/Contents/MacOS/MenuBarAgent"}},
              {{"pid", 102},
               {"bundleID", kBetaID},
               {"name", "Beta"},
               {"executable", "/Applications/Beta.app/Contents/MacOS/Beta"},
               {"items", {json::object()}}}}},
            {"defaults", {{"itemModes", {{kBetaID, "toggled"}}}, {"hideOnLaunch", false}}},
            {"clockHit", hit},
        };
        ScriptHarness harness(desktopFromJson(desktop));
        const auto answers = harness.run(hideAndRestOnTheClock());
        for (const auto& answer : answers)
            ASSERT_TRUE(answer.at("ok").get<bool>()) << hit << ": " << answer.dump();
        const json& state = answers[5].at("state");
        EXPECT_EQ(state.at("liftedForClock").get<bool>(), lifts) << hit;
        EXPECT_EQ(onBar(state, kBetaID), lifts) << hit;
    }
}

TEST(ScriptLiveTest, APickRevealsPressesAndHidesAgainAfterAClickElsewhere) {
    ScriptHarness harness(scriptDesktopWithModes({{kBetaID, "toggled"}}));
    const auto answers = harness.run({
        R"({"cmd":"launch"})",
        R"({"cmd":"click"})",
        advance(0.1),
        R"({"cmd":"pick","key":"com.example.beta","index":1})",
        advance(0.4),
        kState,
        advance(0.3),
        R"({"cmd":"mouse","event":"leftDown","x":200,"y":400})",
        advance(0.29),
        kState,
        advance(0.11),
        kState,
    });
    for (const auto& answer : answers)
        ASSERT_TRUE(answer.at("ok").get<bool>()) << answer.dump();
    const json& revealed = answers[5].at("state");
    EXPECT_EQ(revealed.at("temporarilyShown"), kBetaID);
    EXPECT_TRUE(onBar(revealed, kBetaID));
    ASSERT_EQ(revealed.at("presses").size(), 1u);
    EXPECT_EQ(revealed.at("presses")[0].at("key"), kBetaID);
    EXPECT_EQ(revealed.at("presses")[0].at("item"), 0)
        << "index 1 from the left is Beta's first item (an app's first item is its rightmost)";
    const json& menus = revealed.at("menus");
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].at("key"), kBetaID);

    EXPECT_EQ(answers[7].at("target"), nullptr) << "a click on the desktop";
    EXPECT_EQ(answers[9].at("state").at("temporarilyShown"), kBetaID);
    EXPECT_TRUE(answers[9].at("state").at("menus").empty()) << "the click closed the menu";
    const json& ended = answers[11].at("state");
    EXPECT_EQ(ended.at("temporarilyShown"), nullptr);
    EXPECT_FALSE(onBar(ended, kBetaID));
}

// The click that ends one reveal must not end the reveal picked right after it.
TEST(ScriptLiveTest, AClickAwayFromOneRevealDoesNotEndTheNextPick) {
    ScriptHarness harness(
        scriptDesktopWithModes({{kBetaID, "toggled"}, {testing::kGammaID, "toggled"}}));
    const auto answers = harness.run({
        R"({"cmd":"launch"})",
        R"({"cmd":"click"})",
        advance(0.1),
        R"({"cmd":"pick","key":"com.example.beta"})",
        advance(0.7),
        R"({"cmd":"mouse","event":"leftDown","x":200,"y":400})",
        advance(0.1),
        R"({"cmd":"pick","key":"com.example.gamma"})",
        advance(0.4),
        kState,
    });
    for (const auto& answer : answers)
        ASSERT_TRUE(answer.at("ok").get<bool>()) << answer.dump();
    const json& state = answers[9].at("state");
    EXPECT_EQ(state.at("temporarilyShown"), testing::kGammaID);
    EXPECT_TRUE(onBar(state, testing::kGammaID));
    EXPECT_FALSE(onBar(state, kBetaID));
    ASSERT_EQ(state.at("presses").size(), 2u);
    EXPECT_EQ(state.at("presses")[1].at("key"), testing::kGammaID);
}

TEST(ScriptLiveTest, PermissionsAndResponsivenessChangeAtRunTime) {
    ScriptHarness harness(scriptDesktopWithModes({{kBetaID, "toggled"}}));
    const auto answers = harness.run({
        R"({"cmd":"permission","accessibility":false})",
        R"({"cmd":"app","action":"respond","pid":102,"hung":true})",
        R"({"cmd":"app","action":"respond","pid":102,"latencyMs":30,"hung":false})",
    });
    EXPECT_EQ(answers[0].at("accessibility"), false);
    EXPECT_EQ(answers[0].at("screenRecording"), true);
    EXPECT_FALSE(harness.machine().permissions().accessibility);
    EXPECT_EQ(answers[1].at("hung"), true);
    EXPECT_EQ(answers[1].at("latencyMs"), 0);
    const auto beta = harness.machine().desktop().apps().find(102);
    ASSERT_TRUE(beta);
    EXPECT_EQ(beta->config.latencyMs, 30);
    EXPECT_FALSE(beta->config.hung);
}

// The inventory's entry for a key in a state answer, null when Tuckly's last scan has none.
json inventoryEntry(const json& state, const std::string& key) {
    for (const auto& app : state.at("inventory")) {
        if (app.at("key") == key)
            return app;
    }
    return nullptr;
}

// A switch of the Control Center puts its system item on the bar or takes it off, as System
// Settings does; Tuckly learns of it by its own means (preferences, the agent's Accessibility
// tree) at its next scan.
TEST(ScriptLiveTest, ControlCenterSwitchesPutSystemItemsOnTheBarAndTakeThemOff) {
    DesktopConfig config = scriptDesktopWithModes({});
    config.controlCenter = {{"WiFi", PropertyValue(18)}, {"Battery", PropertyValue(18)}};
    ScriptHarness harness(config);
    const auto answers = harness.run({
        R"({"cmd":"launch"})",
        R"({"cmd":"controlCenter","item":"bluetooth","value":18})",
        kState,
        advance(3.5),
        kState,
        R"({"cmd":"controlCenter","item":"wifi","value":8})",
        R"({"cmd":"controlCenter","item":"battery","value":null})",
        advance(3.5),
        kState,
        R"({"cmd":"controlCenter","item":"wifi","value":18})",
        kState,
    });
    ASSERT_EQ(answers.size(), 11u);
    for (const auto& answer : answers)
        ASSERT_TRUE(answer.at("ok").get<bool>()) << answer.dump();
    using testing::barKeys;
    const auto systemItems = [](const json& state) {
        std::vector<std::string> keys;
        for (const auto& key : barKeys(state)) {
            if (key.starts_with("system-item:"))
                keys.push_back(key);
        }
        return keys;
    };

    const json& added = answers[2].at("state");
    EXPECT_EQ(systemItems(added),
              (std::vector<std::string>{"system-item:bluetooth", "system-item:battery",
                                        "system-item:wifi"}))
        << "a new item comes in farthest from the clock";
    EXPECT_TRUE(inventoryEntry(added, "system-item:bluetooth").is_null())
        << "Tuckly has not looked yet";
    const json seen = inventoryEntry(answers[4].at("state"), "system-item:bluetooth");
    ASSERT_FALSE(seen.is_null()) << "the next scan finds it";
    ASSERT_EQ(seen.at("frames").size(), 1u);
    EXPECT_GE(seen.at("frames")[0][1].get<double>(), 0)
        << "on the bar, found through Accessibility";

    const json& removed = answers[8].at("state");
    EXPECT_EQ(systemItems(removed), (std::vector<std::string>{"system-item:bluetooth"}));
    EXPECT_TRUE(inventoryEntry(removed, "system-item:wifi").is_null());
    EXPECT_TRUE(inventoryEntry(removed, "system-item:battery").is_null());
    EXPECT_EQ(systemItems(answers[10].at("state")),
              (std::vector<std::string>{"system-item:bluetooth", "system-item:wifi"}))
        << "shown again, Wi-Fi takes its place beside the clock";
}

TEST(ScriptLiveTest, BadInputIsRefusedWithoutActing) {
    ScriptHarness harness(scriptDesktopWithModes({{kBetaID, "toggled"}}));
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"cmd":"mouse","event":"drag","x":1,"y":1})", "event"},
        {R"({"cmd":"mouse","event":"move","x":1})", "y"},
        {R"({"cmd":"mouse","event":"move","x":1,"y":5000})", "no screen"},
        {R"({"cmd":"mouse","event":"move","x":1,"y":1,"modifiers":["option"]})", "modifiers"},
        {R"({"cmd":"mouse","event":"leftDown","x":1,"y":1,"modifiers":["hyper"]})", "hyper"},
        {R"({"cmd":"app","action":"launch","app":{"pid":101,"name":"Dup"}})", "101"},
        {R"({"cmd":"app","action":"launch","app":{"pid":130}})", "name"},
        {R"({"cmd":"app","action":"quit","pid":999})", "999"},
        {R"({"cmd":"app","action":"quit","pid":101,"hung":true})", "hung"},
        {R"({"cmd":"app","action":"quit","pid":300})", "the menu-bar agent"},
        {R"({"cmd":"app","action":"restart","pid":101})", "action"},
        {R"({"cmd":"app","action":"respond","pid":101,"latencyMs":-1})", "latencyMs"},
        {R"({"cmd":"app","action":"respond","pid":101,"latencyMs":1e12})",
         "latencyMs: expected a number of milliseconds from 0 to 60000"},
        {R"({"cmd":"permission"})", "accessibility"},
        {R"({"cmd":"permission","accessibility":"yes"})", "accessibility"},
        {R"({"cmd":"pick","key":"com.example.beta"})", "not running"},
    };
    std::vector<std::string> lines;
    for (const auto& [line, _] : cases)
        lines.push_back(line);
    const auto answers = harness.run(lines);
    ASSERT_EQ(answers.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_FALSE(answers[i].at("ok").get<bool>()) << cases[i].first;
        EXPECT_NE(testing::errorOf(answers[i]).find(cases[i].second), std::string::npos)
            << cases[i].first << " -> " << answers[i].dump();
    }
    EXPECT_TRUE(harness.machine().desktop().apps().find(101)) << "nothing was quit";
    EXPECT_TRUE(harness.machine().permissions().accessibility);
}

TEST(ScriptLiveTest, PickingAnAppThatIsNotHiddenIsAnError) {
    ScriptHarness harness(scriptDesktopWithModes({{kBetaID, "toggled"}}));
    const auto answers = harness.run({
        R"({"cmd":"launch"})",
        R"({"cmd":"pick","key":"com.example.alpha"})",
    });
    EXPECT_FALSE(answers[1].at("ok").get<bool>());
    EXPECT_NE(testing::errorOf(answers[1]).find("not among the hidden apps"), std::string::npos);
}

}  // namespace
}  // namespace tuckly::sim
