// The second row through the script mode, on real pixels: the launch photographs the items
// before hiding them, a right-click opens the row with those pictures, a pick opens the item's
// menu, and a click elsewhere hides it again.

#include <gtest/gtest.h>

#include "sim/script_harness.h"

namespace tuckly::sim {
namespace {

using nlohmann::json;
using testing::errorOf;
using testing::kAlphaID;
using testing::kBetaID;
using testing::kGammaID;
using testing::onBar;
using testing::ScriptHarness;

constexpr const char* kState = R"({"cmd":"state"})";

DesktopConfig hidingAtLaunch() {
    DesktopConfig config =
        testing::scriptDesktopWithModes({{kAlphaID, "toggled"}, {kBetaID, "toggled"}});
    config.defaults["hideOnLaunch"] = PropertyValue(true);
    return config;
}

std::vector<std::string> itemTooltips(const json& row) {
    std::vector<std::string> tips;
    for (const json& button : row.at("buttons")) {
        if (button.at("kind") == "item")
            tips.push_back(button.at("tooltip"));
    }
    return tips;
}

// VoiceOver says the app's name, not just "button" for a picture, and which of its items a
// button is when the app has several.
std::vector<std::string> itemLabels(const json& row) {
    std::vector<std::string> labels;
    for (const json& button : row.at("buttons")) {
        if (button.at("kind") == "item")
            labels.push_back(button.at("label"));
    }
    return labels;
}

TEST(ScriptRowTest, LaunchPhotographsHidesAndTheRowOpensPicksAndHidesAgain) {
    ScriptHarness harness(hidingAtLaunch());
    const auto answers = harness.run({
        R"({"cmd":"launch"})",                                    // 0
        R"({"cmd":"advance","seconds":1})",                       // 1
        kState,                                                   // 2 photographed, then hidden
        R"({"cmd":"click","button":"right"})",                    // 3
        kState,                                                   // 4 the row
        R"({"cmd":"row","tag":3})",                               // 5 Alpha's picture
        R"({"cmd":"advance","seconds":0.5})",                     // 6
        kState,                                                   // 7 revealed and pressed
        R"({"cmd":"advance","seconds":0.5})",                     // 8 past the pick's grace
        R"({"cmd":"mouse","event":"leftDown","x":500,"y":500})",  // 9 elsewhere
        R"({"cmd":"advance","seconds":0.5})",                     // 10
        kState,                                                   // 11 hidden again
    });
    ASSERT_EQ(answers.size(), 12u);
    for (const json& answer : answers)
        ASSERT_EQ(answer.at("ok"), true) << answer.dump();

    const json& launched = answers[2].at("state");
    EXPECT_EQ(launched.at("isHidden"), true);
    EXPECT_FALSE(onBar(launched, kAlphaID));
    EXPECT_FALSE(onBar(launched, kBetaID));
    EXPECT_EQ(launched.at("capturing"), false);
    const json& glyphs = launched.at("glyphs");
    EXPECT_NEAR(glyphs.at("capturedAt").get<double>(), 0.6, 1e-6) << "0.6 s after the policy";
    const json& alphaShots = glyphs.at("apps").at(kAlphaID);
    ASSERT_EQ(alphaShots.size(), 1u);
    EXPECT_EQ(alphaShots[0].at("index"), 0);
    EXPECT_EQ(alphaShots[0].at("width"), 22);
    EXPECT_EQ(alphaShots[0].at("pixelSize"), json({44, 48})) << "22 x 24 points at scale 2";
    const json& betaShots = glyphs.at("apps").at(kBetaID);
    ASSERT_EQ(betaShots.size(), 2u);
    EXPECT_LT(betaShots[0].at("x").get<double>(), betaShots[1].at("x").get<double>());
    EXPECT_FALSE(glyphs.at("apps").contains(kGammaID)) << "not set to hide";

    const json& row = answers[4].at("state").at("row");
    ASSERT_EQ(row.at("visible"), true);
    EXPECT_EQ(row.at("allShown"), false);
    EXPECT_EQ(itemTooltips(row), (std::vector<std::string>{"helper", "Beta", "Beta", "Alpha"}));
    EXPECT_EQ(itemLabels(row), (std::vector<std::string>{"helper", "Beta, item 1 of 2",
                                                         "Beta, item 2 of 2", "Alpha"}));
    EXPECT_EQ(row.at("label"), "Hidden items, 4 shown");
    EXPECT_EQ(row.at("key"), false) << "opened by the pointer, the row leaves the keys alone";
    EXPECT_EQ(row.at("search"), nullptr);
    const json& controls = row.at("buttons");
    EXPECT_EQ(controls[0].at("kind"), "control");
    EXPECT_EQ(controls[0].at("symbol"), "eye");
    EXPECT_EQ(controls[0].at("tooltip"), "Show everything");
    EXPECT_EQ(controls[0].at("frame"), json({8, 4, 22, 22}));
    const json& alphaButton = row.at("buttons").back();
    EXPECT_EQ(alphaButton.at("tag"), 3);
    EXPECT_EQ(alphaButton.at("imageSize"), json({22, 24}));
    EXPECT_EQ(alphaButton.at("frame")[3], 30) << "a picture takes the row's full height";
    // Under the toggle: the row's top 2 points below the 24-point bar of a 982-point screen.
    const json& frame = row.at("frame");
    EXPECT_EQ(frame[1].get<double>() + frame[3].get<double>(), 982 - 24 - 2);

    const json& picked = answers[7].at("state");
    EXPECT_EQ(picked.at("row").at("visible"), false);
    EXPECT_EQ(picked.at("temporarilyShown"), kAlphaID);
    EXPECT_TRUE(onBar(picked, kAlphaID));
    ASSERT_FALSE(picked.at("presses").empty());
    EXPECT_EQ(picked.at("presses").back().at("key"), kAlphaID);
    const json& menus = picked.at("menus");
    EXPECT_TRUE(std::any_of(menus.begin(), menus.end(), [](const json& menu) {
        return menu.at("key") == kAlphaID;
    })) << "Alpha's menu is open";

    const json& after = answers[11].at("state");
    EXPECT_EQ(after.at("temporarilyShown"), nullptr);
    EXPECT_FALSE(onBar(after, kAlphaID));
    EXPECT_EQ(after.at("isHidden"), true);
}

TEST(ScriptRowTest, ControlButtonsAndRefusals) {
    ScriptHarness harness(hidingAtLaunch());
    const auto answers = harness.run({
        R"({"cmd":"row","tag":0})",                  // 0 not running
        R"({"cmd":"launch"})",                       // 1
        R"({"cmd":"advance","seconds":1})",          // 2
        R"({"cmd":"row","button":"showAll"})",       // 3 no row
        R"({"cmd":"click","button":"right"})",       // 4
        R"({"cmd":"row","tag":9})",                  // 5 no such tag
        R"({"cmd":"row","button":"help"})",          // 6 no such control
        R"({"cmd":"row","tag":1,"button":"quit"})",  // 7 both
        kState,                                      // 8 still open
        R"({"cmd":"row","button":"showAll"})",       // 9
        R"({"cmd":"click","button":"right"})",       // 10
        kState,                                      // 11 only the controls
        R"({"cmd":"row","button":"quit"})",          // 12
        kState,                                      // 13
    });
    ASSERT_EQ(answers.size(), 14u);
    EXPECT_EQ(errorOf(answers[0]), "Tuckly is not running");
    EXPECT_EQ(errorOf(answers[3]), "the second row is not shown");
    EXPECT_EQ(errorOf(answers[5]), "the second row has no item button with tag 9");
    EXPECT_NE(errorOf(answers[6]).find("expected \"showAll\", \"settings\" or \"quit\""),
              std::string::npos)
        << errorOf(answers[6]);
    EXPECT_NE(errorOf(answers[7]).find("either"), std::string::npos) << errorOf(answers[7]);
    EXPECT_EQ(answers[8].at("state").at("row").at("visible"), true);

    const json& everything = answers[11].at("state");
    EXPECT_EQ(everything.at("showingAll"), true);
    EXPECT_EQ(everything.at("row").at("allShown"), true);
    ASSERT_EQ(everything.at("row").at("buttons").size(), 3u);
    EXPECT_EQ(everything.at("row").at("buttons")[0].at("symbol"), "eye.slash");
    EXPECT_EQ(everything.at("row").at("buttons")[0].at("tooltip"), "Back to hiding");

    EXPECT_EQ(answers[12].at("ok"), true);
    const json& quit = answers[13].at("state");
    EXPECT_EQ(quit.at("running"), false);
    EXPECT_EQ(quit.at("row"), json({{"visible", false}}));
    EXPECT_EQ(quit.at("glyphs"), nullptr);
    EXPECT_EQ(quit.at("capturing"), nullptr);
    EXPECT_TRUE(onBar(quit, kAlphaID)) << "quitting gave everything back";
}

// The toggle pressed from the keyboard opens the row holding the keys; typed letters filter it,
// Right and Return pick as a click does.
TEST(ScriptRowTest, FromTheKeyboardTheRowSearchesAndPicks) {
    ScriptHarness harness(hidingAtLaunch());
    const auto answers = harness.run({
        R"({"cmd":"launch"})",                       // 0
        R"({"cmd":"advance","seconds":1})",          // 1
        R"({"cmd":"type","text":"a"})",              // 2 no row holds the keys
        R"({"cmd":"click","button":"keyboard"})",    // 3
        kState,                                      // 4 the row, with its search
        R"({"cmd":"type","text":"b\u00c9t"})",       // 5 accents fold
        R"({"cmd":"type","key":"Right"})",           // 6
        kState,                                      // 7 Beta's two items, the first selected
        R"({"cmd":"type","key":"Up"})",              // 8 no such key
        R"({"cmd":"type","text":"x","key":"Tab"})",  // 9 both
        R"({"cmd":"type","key":"Return"})",          // 10
        R"({"cmd":"advance","seconds":0.5})",        // 11
        kState,                                      // 12 Beta revealed
    });
    ASSERT_EQ(answers.size(), 13u);
    EXPECT_NE(errorOf(answers[2]).find("open the second row from the keyboard"), std::string::npos)
        << errorOf(answers[2]);
    for (std::size_t ok : {3u, 5u, 6u, 10u})
        EXPECT_EQ(answers[ok].at("ok"), true) << answers[ok].dump();
    EXPECT_NE(errorOf(answers[8]).find("expected \"Left\""), std::string::npos);
    EXPECT_NE(errorOf(answers[9]).find("either"), std::string::npos);

    const json& opened = answers[4].at("state").at("row");
    ASSERT_EQ(opened.at("visible"), true);
    EXPECT_EQ(opened.at("key"), true);
    EXPECT_EQ(opened.at("focus"), "search");
    EXPECT_EQ(opened.at("search").at("text"), "");
    EXPECT_EQ(opened.at("search").at("label"), "Search hidden items");

    const json& filtered = answers[7].at("state").at("row");
    EXPECT_EQ(filtered.at("search").at("text"), "b\u00c9t");
    EXPECT_EQ(itemTooltips(filtered), (std::vector<std::string>{"Beta", "Beta"}));
    EXPECT_EQ(filtered.at("label"), "Hidden items, 2 shown");
    std::vector<bool> highlighted;
    for (const json& button : filtered.at("buttons")) {
        if (button.at("kind") == "item")
            highlighted.push_back(button.at("highlighted"));
    }
    EXPECT_EQ(highlighted, (std::vector<bool>{true, false}));

    const json& picked = answers[12].at("state");
    EXPECT_EQ(picked.at("row").at("visible"), false);
    EXPECT_EQ(picked.at("temporarilyShown"), kBetaID);
}

}  // namespace
}  // namespace tuckly::sim
