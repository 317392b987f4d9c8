// The windows through the script mode: the Welcome window at the first launch, Settings from
// the menu, its controls as a person uses them, closing windows, and the uninstaller run to its
// end on the sandboxed disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/script_harness.h"

namespace tuckly::sim::testing {
namespace {

using nlohmann::json;

constexpr const char* kOpenSettings =
    R"({"cmd":"click","modifiers":["control"],"menu":"Settings…"})";

const json* windowTitled(const json& state, const std::string& title) {
    for (const auto& window : state.at("windows")) {
        if (window.at("title") == title)
            return &window;
    }
    return nullptr;
}

std::vector<std::string> rowKeys(const json& window) {
    std::vector<std::string> keys;
    for (const auto& row : window.at("view").at("sections").at(0).at("rows"))
        keys.push_back(row.at("key").get<std::string>());
    return keys;
}

void expectAllOk(const std::vector<json>& answers) {
    for (std::size_t index = 0; index < answers.size(); ++index)
        EXPECT_TRUE(answers[index].at("ok").get<bool>())
            << "answer " << index << ": " << errorOf(answers[index]);
}

TEST(ScriptWindowsTest, WelcomeAtTheFirstLaunchOnlyAndSettingsReusedFromTheMenu) {
    ScriptHarness harness;
    const auto answers = harness.run({
        R"({"cmd":"launch"})",
        R"({"cmd":"state"})",
        R"({"cmd":"close","title":"Welcome to Tuckly"})",
        kOpenSettings,
        R"({"cmd":"settings","action":"open"})",
        R"({"cmd":"state"})",
        R"({"cmd":"quit"})",
        R"({"cmd":"launch"})",
        R"({"cmd":"state"})",
    });
    ASSERT_EQ(answers.size(), 9u);
    expectAllOk(answers);

    const json& first = answers[1].at("state");
    ASSERT_EQ(first.at("windows").size(), 1u);
    const json& welcome = first.at("windows").at(0);
    EXPECT_EQ(welcome.at("title"), "Welcome to Tuckly");
    EXPECT_EQ(welcome.at("kind"), "welcome");
    EXPECT_TRUE(welcome.at("visible").get<bool>());
    EXPECT_TRUE(welcome.at("key").get<bool>());
    EXPECT_EQ(welcome.at("view").at("steps").size(), 3u);

    const json& opened = answers[5].at("state");
    ASSERT_EQ(opened.at("windows").size(), 2u) << "two opens, one Settings window";
    const json* settings = windowTitled(opened, "Tuckly Settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->at("kind"), "settings");
    EXPECT_TRUE(settings->at("key").get<bool>());
    EXPECT_EQ(settings->at("styleMask"), 3);
    EXPECT_FALSE(windowTitled(opened, "Welcome to Tuckly")->at("visible").get<bool>());
    // The scan of the menu bar, without the helper that has no bundle identifier.
    const auto keys = rowKeys(*settings);
    EXPECT_NE(std::find(keys.begin(), keys.end(), kAlphaID), keys.end());
    EXPECT_EQ(std::find(keys.begin(), keys.end(), kHelperKey), keys.end());

    EXPECT_TRUE(answers[8].at("state").at("windows").empty()) << "no Welcome at the next launch";
}

TEST(ScriptWindowsTest, ChosenModesHideAndShowForReal) {
    ScriptHarness harness(scriptDesktopWithModes({}, [] {
        auto config = scriptDesktop();
        config.defaults["didShowWelcome"] = PropertyValue(true);
        return config;
    }()));
    const auto answers = harness.run({
        R"({"cmd":"launch"})",
        R"({"cmd":"settings","action":"open"})",
        R"({"cmd":"settings","action":"setMode","key":"com.example.alpha","mode":"always"})",
        R"({"cmd":"settings","action":"setMode","key":"com.example.beta","mode":"toggled"})",
        R"({"cmd":"advance","seconds":0.3})",
        R"({"cmd":"state"})",
        R"({"cmd":"click"})",
        R"({"cmd":"advance","seconds":0.3})",
        R"({"cmd":"state"})",
        R"({"cmd":"settings","action":"setMode","key":"com.example.alpha","mode":"shown"})",
        R"({"cmd":"advance","seconds":0.3})",
        R"({"cmd":"state"})",
    });
    ASSERT_EQ(answers.size(), 12u);
    expectAllOk(answers);

    const json& chosen = answers[5].at("state");
    EXPECT_EQ(chosen.at("defaults").at("itemModes"),
              (json{{kAlphaID, "always"}, {kBetaID, "toggled"}}));
    EXPECT_FALSE(onBar(chosen, kAlphaID)) << "always hidden goes at once";
    EXPECT_TRUE(onBar(chosen, kBetaID));

    const json& hidden = answers[8].at("state");
    EXPECT_FALSE(onBar(hidden, kAlphaID));
    EXPECT_FALSE(onBar(hidden, kBetaID));
    EXPECT_TRUE(onBar(hidden, kGammaID));

    const json& shown = answers[11].at("state");
    EXPECT_TRUE(onBar(shown, kAlphaID));
    EXPECT_EQ(shown.at("defaults").at("itemModes"), (json{{kBetaID, "toggled"}}));
}

TEST(ScriptWindowsTest, AMalformedStoredModeIsDroppedAloneAndTheOthersSurviveAChange) {
    ScriptHarness harness([] {
        auto config = scriptDesktopWithModes({{kAlphaID, "always"}});
        config.defaults["itemModes"] = PropertyValue(
            PropertyDictionary{{kAlphaID, PropertyValue("always")}, {kBetaID, PropertyValue(5)}});
        config.defaults["didShowWelcome"] = PropertyValue(true);
        return config;
    }());
    const auto answers = harness.run({
        R"({"cmd":"launch"})",
        R"({"cmd":"settings","action":"open"})",
        R"({"cmd":"settings","action":"setMode","key":"com.example.gamma","mode":"toggled"})",
        R"({"cmd":"advance","seconds":0.3})",
        R"({"cmd":"state"})",
    });
    ASSERT_EQ(answers.size(), 5u);
    expectAllOk(answers);
    const json& state = answers[4].at("state");
    EXPECT_EQ(state.at("defaults").at("itemModes"),
              (json{{kAlphaID, "always"}, {kGammaID, "toggled"}}));
    EXPECT_FALSE(onBar(state, kAlphaID)) << "the valid entry still hides";
    std::vector<std::string> logged;
    for (const auto& line : state.at("log"))
        logged.push_back(line.at("message").get<std::string>());
    EXPECT_NE(std::find(logged.begin(), logged.end(),
                        "Tuckly: ignored stored modes that are not understood: " +
                            std::string(kBetaID) + " (not a string)"),
              logged.end());
}

TEST(ScriptWindowsTest, AFailingLoginItemLeavesTheSwitchOffAndIsLogged) {
    ScriptHarness harness;
    const auto answers = harness.run({
        R"({"cmd":"launch"})",
        R"({"cmd":"fault","loginItemFails":true})",
        R"({"cmd":"settings","action":"open"})",
        R"({"cmd":"settings","action":"setLaunchAtLogin","value":true})",
        R"({"cmd":"state"})",
    });
    ASSERT_EQ(answers.size(), 5u);
    expectAllOk(answers);
    const json& state = answers[4].at("state");
    const json* settings = windowTitled(state, "Tuckly Settings");
    ASSERT_NE(settings, nullptr);
    const json& launchAtLogin = settings->at("view").at("sections").at(2).at("switches").at(1);
    EXPECT_EQ(launchAtLogin.at("id"), "launchAtLogin");
    EXPECT_FALSE(launchAtLogin.at("on").get<bool>());
    bool logged = false;
    for (const auto& line : state.at("log"))
        logged |=
            line.at("message").get<std::string>().starts_with("Launch at login change failed: ");
    EXPECT_TRUE(logged);
}

TEST(ScriptWindowsTest, ControlsAPersonCannotReachAreRefusedAndChangeNothing) {
    ScriptHarness harness;
    const auto answers = harness.run({
        R"({"cmd":"settings","action":"open"})",
        R"({"cmd":"launch"})",
        R"({"cmd":"settings","action":"refresh"})",
        R"({"cmd":"settings","action":"open"})",
        R"({"cmd":"settings","action":"setMode","key":"com.example.nowhere","mode":"always"})",
        R"({"cmd":"settings","action":"setMode","key":"com.example.alpha","mode":"hidden"})",
        R"({"cmd":"settings","action":"setAutoHide","seconds":7})",
        R"({"cmd":"settings","action":"allow","permission":"accessibility"})",
        R"({"cmd":"settings","action":"link","index":99})",
        R"({"cmd":"settings","action":"refresh","key":"com.example.alpha"})",
        R"({"cmd":"settings","action":"dance"})",
        R"({"cmd":"close","title":"Nowhere"})",
        R"({"cmd":"close","title":"Tuckly Settings"})",
        R"({"cmd":"settings","action":"setAutoHide","seconds":30})",
        R"({"cmd":"state"})",
    });
    ASSERT_EQ(answers.size(), 15u);
    const std::vector<std::pair<std::size_t, std::string>> refusals{
        {0, "Tuckly is not running"},
        {2, "the Settings window is not open"},
        {4, "no row for \"com.example.nowhere\""},
        {5, "expected \"shown\", \"toggled\" or \"always\""},
        {6, "offers 0, 5, 10, 30 or 60 seconds"},
        {7, "the permission is granted"},
        {8, "no row 99"},
        {9, "unknown key \"key\""},
        {10, "unknown action \"dance\""},
        {11, "no window titled \"Nowhere\""},
        {13, "the Settings window is not open"},
    };
    for (const auto& [index, message] : refusals) {
        EXPECT_FALSE(answers[index].at("ok").get<bool>()) << index;
        EXPECT_NE(errorOf(answers[index]).find(message), std::string::npos)
            << index << ": " << errorOf(answers[index]);
    }
    for (std::size_t index : {1, 3, 12, 14})
        EXPECT_TRUE(answers[index].at("ok").get<bool>())
            << index << ": " << errorOf(answers[index]);
    const json& state = answers[14].at("state");
    EXPECT_FALSE(state.at("defaults").contains("autoHideSeconds"));
    EXPECT_FALSE(state.at("defaults").contains("itemModes"));
    EXPECT_TRUE(state.at("urls").empty());
}

TEST(ScriptWindowsTest, LinksOpenTheirAddresses) {
    ScriptHarness harness;
    const auto answers = harness.run({
        R"({"cmd":"launch"})",
        R"({"cmd":"settings","action":"open"})",
        R"({"cmd":"settings","action":"link","index":0})",
        R"({"cmd":"state"})",
    });
    ASSERT_EQ(answers.size(), 4u);
    expectAllOk(answers);
    const json& state = answers[3].at("state");
    const json& link = windowTitled(state, "Tuckly Settings")->at("view").at("sections").at(1);
    EXPECT_EQ(link.at("header"), "More apps by Quillmoor");
    EXPECT_EQ(state.at("urls"), json::array({link.at("rows").at(0).at("url")}));
}

std::vector<std::string> permissionRows(const json& state) {
    std::vector<std::string> rows;
    for (const auto& row : windowTitled(state, "Tuckly Settings")->at("view").at("permissionRows"))
        rows.push_back(row.at("permission").get<std::string>());
    return rows;
}

// "Allow…" asks the system, which shows its own prompt; the permission follows the answer, and
// the app sees it only when it checks again ("Recheck").
TEST(ScriptWindowsTest, AllowShowsTheSystemsPromptAndThePermissionFollowsTheAnswer) {
    DesktopConfig config = scriptDesktop();
    config.permissions = {.accessibility = false, .screenRecording = false};
    ScriptHarness harness(config);
    const auto answers = harness.run({
        R"({"cmd":"launch"})",
        R"({"cmd":"close","title":"Welcome to Tuckly"})",
        kOpenSettings,
        R"({"cmd":"settings","action":"allow","permission":"accessibility"})",
        R"({"cmd":"state"})",
        R"({"cmd":"prompt","permission":"accessibility","button":"Deny"})",
        R"({"cmd":"settings","action":"allow","permission":"accessibility"})",
        R"({"cmd":"prompt","permission":"accessibility","button":"Open System Settings"})",
        R"({"cmd":"state"})",
        R"({"cmd":"settings","action":"recheck","permission":"accessibility"})",
        R"({"cmd":"prompt","button":"Deny"})",
        R"({"cmd":"settings","action":"allow","permission":"screenRecording"})",
        R"({"cmd":"state"})",
        R"({"cmd":"prompt","button":"Deny"})",
        R"({"cmd":"prompt","permission":"camera","button":"Deny"})",
    });
    ASSERT_EQ(answers.size(), 15u);
    expectAllOk(std::vector<json>(answers.begin(), answers.begin() + 13));

    // The launch asked for Screen Recording: its prompt is open before anything is clicked.
    const json& asked = answers[4].at("state");
    const json& prompts = asked.at("prompts");
    ASSERT_EQ(prompts.size(), 2u) << prompts.dump();
    EXPECT_EQ(prompts[0].at("permission"), "screenRecording");
    EXPECT_EQ(prompts[1].at("permission"), "accessibility");
    EXPECT_EQ(prompts[1].at("buttons"), json::array({"Open System Settings", "Deny"}));
    EXPECT_EQ(prompts[1].at("message"),
              "\u201cTuckly.app\u201d would like to control this computer using accessibility "
              "features.");
    EXPECT_TRUE(prompts[1].at("open").get<bool>());
    EXPECT_EQ(answers[5].at("accessibility"), false) << "denied: nothing changes";
    EXPECT_EQ(answers[7].at("accessibility"), true);

    const json& granted = answers[8].at("state");
    EXPECT_EQ(permissionRows(granted),
              (std::vector<std::string>{"accessibility", "screenRecording"}))
        << "the app has not checked again yet";
    EXPECT_EQ(granted.at("prompts").size(), 3u);
    EXPECT_EQ(granted.at("prompts")[2].at("answer"), "Open System Settings");

    EXPECT_EQ(answers[10].at("screenRecording"), false) << "the launch's prompt, denied";
    const json& after = answers[12].at("state");
    EXPECT_EQ(permissionRows(after), (std::vector<std::string>{"screenRecording"}));
    EXPECT_EQ(after.at("prompts").size(), 3u)
        << "Screen Recording prompts once: a second request shows nothing";
    for (const auto& prompt : after.at("prompts"))
        EXPECT_FALSE(prompt.at("open").get<bool>());

    EXPECT_NE(errorOf(answers[13]).find("no permission prompt is open"), std::string::npos);
    EXPECT_NE(errorOf(answers[14]).find("permission"), std::string::npos);
}

// A fresh install whose home folder has a quote and a space, walked from the Welcome window to
// the uninstaller; the cleanup shell runs for real against the sandbox.
TEST(ScriptWindowsTest, AFreshInstallIsUninstalledThroughSettingsLeavingNothingBehind) {
    const std::string home = "/Users/o'brien smith";
    DesktopConfig config = scriptDesktop();
    config.home = home;
    config.controlCenter = {{"WiFi", PropertyValue(18)}, {"Battery", PropertyValue(18)}};
    ScriptHarness harness(config);
    const std::filesystem::path library = harness.root() / ("Users/o'brien smith/Library");
    const std::vector<std::filesystem::path> ownFolders{
        library / "Caches" / kScriptTucklyID,
        library / "HTTPStorages" / kScriptTucklyID,
        library / "Saved Application State" / (std::string(kScriptTucklyID) + ".savedState"),
    };
    for (const auto& folder : ownFolders) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "data") << "kept by the app";
    }
    const std::filesystem::path bystander = library / "Caches" / "com.example.alpha";
    std::filesystem::create_directories(bystander);

    const auto answers = harness.run({
        R"({"cmd":"launch"})",
        R"({"cmd":"close","title":"Welcome to Tuckly"})",
        kOpenSettings,
        R"({"cmd":"settings","action":"setMode","key":"com.example.alpha","mode":"always"})",
        R"({"cmd":"settings","action":"setMode","key":"system-item:wifi","mode":"toggled"})",
        R"({"cmd":"click"})",
        R"({"cmd":"advance","seconds":0.3})",
        R"({"cmd":"state"})",
        R"({"cmd":"settings","action":"uninstall"})",
        R"({"cmd":"answer","button":"Uninstall"})",
        R"({"cmd":"wait"})",
        R"({"cmd":"state"})",
    });
    ASSERT_EQ(answers.size(), 12u);
    expectAllOk(answers);

    const json& hidden = answers[7].at("state");
    EXPECT_FALSE(onBar(hidden, kAlphaID));
    EXPECT_FALSE(onBar(hidden, "system-item:wifi"));
    EXPECT_TRUE(hidden.at("defaults").contains("itemModes"));
    EXPECT_EQ(answers[8].value("blocked", ""), "alert");

    const json& after = answers[11].at("state");
    EXPECT_FALSE(after.at("running").get<bool>());
    EXPECT_TRUE(onBar(after, kAlphaID)) << "every item back";
    EXPECT_TRUE(onBar(after, "system-item:wifi"));
    EXPECT_FALSE(after.at("restriction").at("active").get<bool>());
    EXPECT_EQ(after.at("defaults"), json::object()) << "no settings";
    const json& files = after.at("files");
    EXPECT_EQ(files.at("/Applications").size(), 0u) << files.dump();
    EXPECT_EQ(files.at(home + "/.Trash"), json::array({"Tuckly.app"}));
    EXPECT_EQ(files.at(home + "/Library/Caches"), json::array({"com.example.alpha"}));
    EXPECT_EQ(files.at(home + "/Library/HTTPStorages"), json::array());
    EXPECT_EQ(files.at(home + "/Library/Saved Application State"), json::array());
    for (const auto& folder : ownFolders)
        EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
    EXPECT_TRUE(std::filesystem::exists(bystander));

    const json& processes = after.at("processes");
    ASSERT_EQ(processes.size(), 3u);
    EXPECT_EQ(processes.at(0).at("arguments"),
              json::array({"reset", "Accessibility", kScriptTucklyID}));
    EXPECT_EQ(processes.at(1).at("arguments"),
              json::array({"reset", "ScreenCapture", kScriptTucklyID}));
    EXPECT_EQ(processes.at(2).at("executable"), "/bin/sh");
    for (const auto& process : processes) {
        EXPECT_TRUE(process.at("exited").get<bool>());
        EXPECT_EQ(process.at("exitStatus"), 0);
    }
    EXPECT_FALSE(after.at("permissions").at("accessibility").get<bool>());
    EXPECT_FALSE(after.at("permissions").at("screenRecording").get<bool>());
}

}  // namespace
}  // namespace tuckly::sim::testing
