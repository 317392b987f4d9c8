// The system's language through the script mode: Tuckly reads it when it launches, so a change
// shows at its next launch, as on macOS; the state says which language each side has.

#include <gtest/gtest.h>

#include "sim/script_harness.h"

namespace tuckly::sim {
namespace {

using nlohmann::json;
using testing::errorOf;
using testing::scriptDesktop;
using testing::ScriptHarness;

std::string settingsTitle(const json& state) {
    for (const auto& window : state.at("windows")) {
        if (window.at("kind") == "settings")
            return window.at("title").get<std::string>();
    }
    return "(no Settings window)";
}

TEST(ScriptLanguageTest, TucklyTakesTheSystemsLanguageAtItsNextLaunch) {
    ScriptHarness harness;
    const auto answers = harness.run({
        R"({"cmd":"launch"})",
        R"({"cmd":"language","language":"de"})",
        R"({"cmd":"settings","action":"open"})",
        R"({"cmd":"state"})",
        R"({"cmd":"quit"})",
        R"({"cmd":"launch"})",
        R"({"cmd":"settings","action":"open"})",
        R"({"cmd":"state"})",
    });
    ASSERT_EQ(answers.size(), 8u);
    for (const auto& answer : answers)
        ASSERT_TRUE(answer.at("ok").get<bool>()) << answer.dump();
    EXPECT_EQ(answers[1].at("language"), "de");
    EXPECT_EQ(answers[1].at("appLanguage"), "en") << "the running app keeps its language";
    EXPECT_EQ(settingsTitle(answers[3].at("state")), "Tuckly Settings");
    EXPECT_EQ(answers[3].at("state").at("language").at("app"), "en");
    EXPECT_EQ(answers[3].at("state").at("language").at("system"), "de");

    const json& relaunched = answers[7].at("state");
    EXPECT_EQ(settingsTitle(relaunched), "Tuckly-Einstellungen");
    EXPECT_EQ(relaunched.at("language").at("app"), "de");
    const json bundle = relaunched.at("language").at("bundle");
    EXPECT_EQ(bundle, json({"de", "en", "es", "fr", "it", "ja", "ko", "pt-BR", "zh-Hans"}));
}

TEST(ScriptLanguageTest, ALanguageTheBundleLacksShowsEnglishAndANameThatIsNoneIsRefused) {
    DesktopConfig config = scriptDesktop();
    config.language = "sv";
    ScriptHarness harness(std::move(config));
    const auto answers = harness.run({
        R"({"cmd":"launch"})",
        R"({"cmd":"state"})",
        R"({"cmd":"language","language":"../../etc"})",
        R"({"cmd":"language"})",
        R"({"cmd":"state"})",
    });
    ASSERT_EQ(answers.size(), 5u);
    const json& state = answers[1].at("state");
    EXPECT_EQ(state.at("language").at("app"), "en");
    bool logged = false;
    for (const auto& line : state.at("log"))
        logged = logged || line.dump().find("no sv.lproj") != std::string::npos;
    EXPECT_TRUE(logged) << state.at("log").dump();
    EXPECT_FALSE(answers[2].at("ok").get<bool>());
    EXPECT_NE(errorOf(answers[2]).find("expected a language"), std::string::npos);
    EXPECT_FALSE(answers[3].at("ok").get<bool>());
    EXPECT_EQ(answers[4].at("state").at("language").at("system"), "sv") << "nothing changed";
}

}  // namespace
}  // namespace tuckly::sim
