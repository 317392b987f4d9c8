// The keyboard through the script mode: `key` goes to a registered global shortcut or else to
// the key window, and the Settings page's recorders take it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/script_harness.h"

namespace tuckly::sim::testing {
namespace {

using nlohmann::json;

const json& shortcutsSection(const json& state) {
    for (const auto& window : state.at("windows")) {
        if (window.at("title") == "Tuckly Settings")
            return window.at("view").at("sections").at(3);
    }
    throw std::runtime_error("no Settings window");
}

TEST(ScriptKeysTest, ARecordedShortcutActsFromAnyAppAndUnknownKeysAreRefused) {
    ScriptHarness harness(scriptDesktopWithModes({{kAlphaID, "toggled"}}, [] {
        auto config = scriptDesktop();
        config.defaults["didShowWelcome"] = PropertyValue(true);
        return config;
    }()));
    const auto answers = harness.run({
        R"({"cmd":"launch"})",
        R"({"cmd":"key","key":"H","modifiers":["control","option"]})",
        R"({"cmd":"settings","action":"open"})",
        R"({"cmd":"settings","action":"recordShortcut","shortcut":"toggleHiding"})",
        R"({"cmd":"key","key":"H","modifiers":["shift"]})",
        R"({"cmd":"state"})",
        R"({"cmd":"key","key":"H","modifiers":["option","control"]})",
        R"({"cmd":"state"})",
        R"({"cmd":"close","title":"Tuckly Settings"})",
        R"({"cmd":"key","key":"H","modifiers":["control","option"]})",
        R"({"cmd":"advance","seconds":0.5})",
        R"({"cmd":"state"})",
        R"({"cmd":"key","key":"Hyper"})",
        R"({"cmd":"key","key":"H","modifiers":["meta"]})",
        R"({"cmd":"settings","action":"clearShortcut","shortcut":"openRow"})",
    });
    ASSERT_EQ(answers.size(), 15u);
    for (std::size_t i = 0; i < 12; ++i)
        ASSERT_TRUE(answers[i].at("ok").get<bool>()) << i << ": " << errorOf(answers[i]);

    EXPECT_EQ(answers[1].at("to"), "otherApp") << "nothing holds ⌃⌥H yet";
    EXPECT_EQ(answers[4].at("to"), "tucklyWindow");
    const json& refused = shortcutsSection(answers[5].at("state")).at("recorders").at(0);
    EXPECT_TRUE(refused.at("recording").get<bool>());
    EXPECT_FALSE(refused.at("problem").is_null());

    const json& recorded = shortcutsSection(answers[7].at("state")).at("recorders").at(0);
    EXPECT_EQ(recorded.at("keys"), "⌃⌥H");
    EXPECT_FALSE(recorded.at("recording").get<bool>());
    EXPECT_EQ(answers[7].at("state").at("defaults").at("shortcuts"),
              (json{{"toggleHiding", {{"keyCode", 4}, {"modifiers", {"control", "option"}}}}}));

    EXPECT_EQ(answers[9].at("to"), "hotKey");
    EXPECT_FALSE(onBar(answers[11].at("state"), kAlphaID)) << "the shortcut hid";

    for (std::size_t i = 12; i < 15; ++i)
        EXPECT_FALSE(answers[i].at("ok").get<bool>()) << i;
    EXPECT_NE(errorOf(answers[12]).find("unknown key \"Hyper\""), std::string::npos);
    EXPECT_NE(errorOf(answers[14]).find("not open"), std::string::npos);
}

}  // namespace
}  // namespace tuckly::sim::testing
