// The script protocol: one answer per line, errors that leave the session going, commands that
// wait inside the app's modal loops, and the end of the input.

#include <gtest/gtest.h>

#include <fstream>

#include "sim/plist_samples.h"
#include "sim/script_harness.h"

namespace tuckly::sim {
namespace {

using nlohmann::json;
using testing::errorOf;
using testing::ScriptHarness;

constexpr const char* kState = R"({"cmd":"state"})";
constexpr const char* kLaunch = R"({"cmd":"launch"})";

// Tuckly outside /Applications: its move prompt opens 0.6 s after launch.
DesktopConfig desktopInDownloads() {
    DesktopConfig config =
        testing::scriptDesktopWithModes({{testing::kAlphaID, "always"}}, testing::scriptDesktop());
    config.bundlePath = "/Users/ann/Downloads/Tuckly.app";
    return config;
}

TEST(ScriptSessionTest, BadLinesAreAnsweredWithAnErrorAndTheSessionGoesOn) {
    using namespace std::string_literals;
    struct Case {
        std::string line;
        const char* error;
    };
    const Case cases[] = {
        {"nonsense", "invalid JSON"},
        // The JSON library stops at a NUL and keeps the last of a repeated key.
        {"{\"cmd\":\"state\"}\0{\"cmd\":\"quit\"}"s, "invalid JSON: a NUL character at byte 15"},
        {R"({"cmd":"wait","cmd":"state"})", "invalid JSON: the key \"cmd\" is given twice"},
        {R"({"cmd":"state","x":[{"a":1},{"a":2,"b":{"a":3}}]})", "unknown key \"x\""},
        {R"({"cmd":"screenshot","path":"/Users/ann/a\u0000b.png"})", "path: a NUL character"},
        {R"({"cmd":"state")", "invalid JSON"},
        {"{\"cmd\":\"\xff\"}", "invalid JSON"},
        {R"({"cmd":"advance","seconds":1e400})", "invalid JSON: number overflow"},
        {R"({"cmd":"state","x":[-1e309]})", "invalid JSON: number overflow"},
        {"[1,2]", "expected an object"},
        {"{}", "a command needs \"cmd\""},
        {R"({"cmd":5})", "cmd: expected a string"},
        {R"({"cmd":"fly"})", "unknown command \"fly\""},
        {R"({"cmd":"click","buton":"left"})", "unknown key \"buton\""},
        {R"({"cmd":"state","verbose":true,"all":1})", "unknown keys \"all\", \"verbose\""},
        {R"({"cmd":"advance"})", "seconds: missing"},
        {R"({"cmd":"advance","seconds":"1"})", "seconds: expected a number"},
        {R"({"cmd":"advance","seconds":-1})", "seconds: expected a number of seconds"},
        {R"({"cmd":"advance","seconds":1e9})", "seconds: expected a number of seconds"},
        {R"({"cmd":"click","button":"middle"})",
         "button: expected \"left\", \"right\" or \"keyboard\""},
        {R"({"cmd":"click","modifiers":["hyper"]})", "unknown modifier \"hyper\""},
        {R"({"cmd":"click","modifiers":"option"})", "modifiers: expected an array"},
        {R"({"cmd":"click"})", "Tuckly is not running"},
        {R"({"cmd":"quit"})", "Tuckly is not running"},
        {R"({"cmd":"answer"})", "button: missing"},
        {R"({"cmd":"menu"})", "either \"title\" or \"dismiss\""},
        {R"({"cmd":"menu","title":"Quit Tuckly","dismiss":true})", "either \"title\""},
        {R"({"cmd":"menu","dismiss":true})", "no menu is open"},
        {R"({"cmd":"fault","activationRefused":"yes"})", "activationRefused: expected true"},
        {R"({"cmd":"fault","restriction":"gone"})", "restriction: expected one of"},
        {R"({"cmd":"fault","activationDelaySeconds":-2})", "activationDelaySeconds: expected"},
        // Past about 9.3e9 s a deadline no longer fits the clock's count.
        {R"({"cmd":"fault","activationDelaySeconds":1e308})",
         "activationDelaySeconds: expected a number of seconds from 0 to 600"},
        {R"({"cmd":"fault","captureDelaySeconds":601})", "captureDelaySeconds: expected"},
        {R"({"cmd":"fault","trashFail":true})", "unknown key \"trashFail\""},
    };
    std::vector<std::string> lines;
    for (const Case& c : cases)
        lines.push_back(c.line);
    lines.push_back(kState);

    ScriptHarness harness;
    const auto answers = harness.run(lines);
    ASSERT_EQ(answers.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(answers[i].at("ok"), false) << cases[i].line;
        EXPECT_NE(errorOf(answers[i]).find(cases[i].error), std::string::npos)
            << cases[i].line << " -> " << errorOf(answers[i]);
    }
    EXPECT_EQ(answers.back().at("ok"), true);
    EXPECT_EQ(answers.back().at("state").at("faults").at("activationRefused"), false)
        << "a rejected fault command changes nothing";
}

TEST(ScriptSessionTest, NumberBeyondADoubleLeavesTheRunningAppAlone) {
    ScriptHarness harness;
    const auto answers =
        harness.run({kLaunch, R"({"cmd":"advance","seconds":1e400})", kState, R"({"cmd":"quit"})"});
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[1].at("ok"), false);
    EXPECT_NE(errorOf(answers[1]).find("number overflow"), std::string::npos) << answers[1];
    EXPECT_EQ(answers[2].at("state").at("running"), true) << "the app still runs";
    EXPECT_EQ(answers[3].at("ok"), true) << "and quits through its normal path";
}

TEST(ScriptSessionTest, BlankLinesGetNoAnswerAndCarriageReturnsAreDropped) {
    std::istringstream in(
        "\n   \n{\"cmd\":\"state\"}\r\n\t\n{\"cmd\":\"advance\",\"seconds\":2}\n");
    std::ostringstream out;
    MockRunLoop loop;
    ScratchFolder root;
    Machine machine(loop, testing::scriptDesktop(), root.path());
    ScriptSession session(loop, machine, linesFrom(in), jsonLinesTo(out), scriptCommands());
    session.run();

    std::istringstream written(out.str());
    std::vector<json> answers;
    for (std::string line; std::getline(written, line);)
        answers.push_back(json::parse(line));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].at("state").at("time"), 0.0);
    EXPECT_EQ(answers[1], json::parse(R"({"ok":true,"time":2.0})"));
}

TEST(ScriptSessionTest, LaunchIsAnsweredOnceTheAppWaitsAndCannotBeRepeated) {
    ScriptHarness harness;
    const auto answers = harness.run({kLaunch, kLaunch, kState});
    EXPECT_EQ(answers[0],
              json::parse(R"({"ok":true,"pid":500,"bundlePath":"/Applications/Tuckly.app"})"));
    EXPECT_EQ(errorOf(answers[1]), "Tuckly is already running (pid 500)");
    const json& state = answers[2].at("state");
    EXPECT_EQ(state.at("running"), true);
    EXPECT_EQ(state.at("isHidden"), false) << "the controller is reachable";
    EXPECT_FALSE(harness.machine().isAppRunning()) << "the end of the input ended the app";
}

TEST(ScriptSessionTest, CommandWaitingInAnAlertIsAnsweredFirstAndTimeMovesWhileItIsOpen) {
    ScriptHarness harness(desktopInDownloads());
    const auto answers = harness.run({
        kLaunch,
        R"({"cmd":"advance","seconds":0.59})",
        R"({"cmd":"advance","seconds":0.1})",  // the move prompt opens inside this step
        kState,
        R"({"cmd":"advance","seconds":5})",
        R"({"cmd":"click"})",
        R"({"cmd":"answer","button":"Later"})",
        kState,
        R"({"cmd":"answer","button":"Not Now"})",
        kState,
    });
    EXPECT_EQ(answers[1], json::parse(R"({"ok":true,"time":0.59})"));
    EXPECT_EQ(answers[2], json::parse(R"({"ok":true,"blocked":"alert"})"));

    const json& open = answers[3].at("state");
    EXPECT_EQ(open.at("time"), 0.6) << "the step is still waiting in the modal loop";
    ASSERT_EQ(open.at("alerts").size(), 1u);
    EXPECT_EQ(open.at("alerts")[0].at("message"), "Move Tuckly to the Applications folder");
    EXPECT_EQ(open.at("alerts")[0].at("buttons"),
              json::parse(R"(["Move and Relaunch","Not Now"])"));
    EXPECT_EQ(open.at("alerts")[0].at("open"), true);
    EXPECT_EQ(open.at("alerts")[0].at("answer"), nullptr);

    EXPECT_EQ(answers[4], json::parse(R"({"ok":true,"time":5.6})"))
        << "a nested advance moves time while the alert is open";
    EXPECT_EQ(errorOf(answers[5]), "an alert is open: answer it first");
    EXPECT_NE(errorOf(answers[6]).find("no button \"Later\""), std::string::npos);
    EXPECT_EQ(answers[7].at("state").at("alerts")[0].at("open"), true);

    EXPECT_EQ(answers[8], json::parse(R"({"ok":true})"));
    const json& after = answers[9].at("state");
    EXPECT_EQ(after.at("time"), 5.6) << "the outer step ended at its own target, already passed";
    EXPECT_EQ(after.at("alerts")[0].at("answer"), "Not Now");
    EXPECT_EQ(after.at("alerts")[0].at("open"), false);
    EXPECT_EQ(after.at("bundlePath"), "/Users/ann/Downloads/Tuckly.app");
    EXPECT_EQ(after.at("running"), true);
}

TEST(ScriptSessionTest, AnswerGivenBeforeAnAlertIsQueuedForIt) {
    ScriptHarness harness(desktopInDownloads());
    const auto answers = harness.run({
        kLaunch,
        R"({"cmd":"answer","button":"Not Now"})",
        R"({"cmd":"advance","seconds":1})",
        kState,
    });
    EXPECT_EQ(answers[1], json::parse(R"({"ok":true,"queued":true})"));
    EXPECT_EQ(answers[2], json::parse(R"({"ok":true,"time":1.0})")) << "nothing waited";
    EXPECT_EQ(answers[3].at("state").at("alerts")[0].at("answer"), "Not Now");
}

TEST(ScriptSessionTest, EndOfInputWhileAnAlertIsOpenTerminatesTheAppCleanly) {
    ScriptHarness harness(desktopInDownloads());
    const auto answers = harness.run({kLaunch, R"({"cmd":"advance","seconds":1})"});
    EXPECT_EQ(answers[1], json::parse(R"({"ok":true,"blocked":"alert"})"));

    Machine& machine = harness.machine();
    EXPECT_FALSE(machine.isAppRunning());
    ASSERT_EQ(machine.alerts().size(), 1u);
    EXPECT_TRUE(machine.alerts()[0].aborted) << "ended by the termination, not answered";
    EXPECT_FALSE(machine.alerts()[0].answer);
    EXPECT_FALSE(machine.desktop().pendingRelaunch()) << "nothing was moved";
    std::error_code ignored;
    EXPECT_FALSE(std::filesystem::exists(*machine.realPath("/Applications/Tuckly.app"), ignored));
}

TEST(ScriptSessionTest, QuitWhileAnAlertIsOpenEndsTheAppAndTheWaitingCommand) {
    ScriptHarness harness(desktopInDownloads());
    const auto answers = harness.run({
        kLaunch,
        R"({"cmd":"advance","seconds":1})",
        R"({"cmd":"quit"})",
        kState,
        R"({"cmd":"answer","button":"Not Now"})",
    });
    EXPECT_EQ(answers[1], json::parse(R"({"ok":true,"blocked":"alert"})"));
    EXPECT_EQ(answers[2], json::parse(R"({"ok":true})"));
    const json& state = answers[3].at("state");
    EXPECT_EQ(state.at("running"), false);
    EXPECT_EQ(state.at("alerts")[0].at("open"), false);
    EXPECT_EQ(state.at("alerts")[0].at("aborted"), true);
    EXPECT_EQ(state.at("time"), 1.0) << "the waiting step ran to its end once the alert closed";
    EXPECT_EQ(answers[4], json::parse(R"({"ok":true,"queued":true})"))
        << "nothing is open any more";
}

TEST(ScriptSessionTest, EndOfInputWhileAMenuIsOpenTerminatesTheAppAndGivesBackTheBar) {
    ScriptHarness harness(testing::scriptDesktopWithModes({{testing::kAlphaID, "always"}}));
    const auto answers = harness.run({
        kLaunch,
        R"({"cmd":"advance","seconds":0.5})",
        R"({"cmd":"click","modifiers":["control"]})",
    });
    EXPECT_EQ(answers[2], json::parse(R"({"ok":true,"blocked":"menu"})"));

    Machine& machine = harness.machine();
    EXPECT_FALSE(machine.isAppRunning());
    EXPECT_FALSE(machine.restriction().active) << "applicationWillTerminate gave back the bar";
    ASSERT_EQ(machine.menus().size(), 1u);
    EXPECT_TRUE(machine.menus()[0].dismissed);
    EXPECT_FALSE(machine.menus()[0].chosenEntry);
}

TEST(ScriptSessionTest, MenusLeftOpenAreChosenOrDismissedByTheMenuCommand) {
    ScriptHarness harness(testing::scriptDesktopWithModes({{testing::kAlphaID, "toggled"}}));
    const auto answers = harness.run({
        kLaunch,
        R"({"cmd":"click","modifiers":["control"]})",
        kState,
        R"({"cmd":"menu","title":"Hide Everything"})",
        R"({"cmd":"menu","dismiss":true})",
        kState,
        R"({"cmd":"click","modifiers":["control"]})",
        R"({"cmd":"menu","title":"Hide Items"})",
        R"({"cmd":"advance","seconds":0.1})",
        kState,
    });
    EXPECT_EQ(answers[1], json::parse(R"({"ok":true,"blocked":"menu"})"));
    const json& open = answers[2].at("state").at("menus");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].at("key"), testing::kScriptTucklyID);
    EXPECT_EQ(open[0].at("entries"),
              json::parse(R"(["Hide Items","Show Everything","-","Settings…","How to Use…","-",
                              "Uninstall Tuckly…","Quit Tuckly"])"));
    EXPECT_NE(errorOf(answers[3]).find("no entry \"Hide Everything\""), std::string::npos);
    EXPECT_EQ(answers[4], json::parse(R"({"ok":true})"));
    EXPECT_TRUE(answers[5].at("state").at("menus").empty());
    EXPECT_EQ(answers[5].at("state").at("isHidden"), false) << "dismissed: nothing ran";

    EXPECT_EQ(answers[6], json::parse(R"({"ok":true,"blocked":"menu"})"));
    EXPECT_EQ(answers[7], json::parse(R"({"ok":true})"));
    EXPECT_EQ(answers[9].at("state").at("isHidden"), true);
    EXPECT_FALSE(testing::onBar(answers[9].at("state"), testing::kAlphaID));
}

TEST(ScriptSessionTest, ClickWithAMenuEntryThatIsNotThereFailsAndDismissesTheMenu) {
    ScriptHarness harness;
    const auto answers = harness.run({
        kLaunch,
        R"({"cmd":"click","modifiers":["control"],"menu":"Hide Everything"})",
        kState,
    });
    EXPECT_NE(errorOf(answers[1]).find("no entry \"Hide Everything\""), std::string::npos);
    EXPECT_NE(errorOf(answers[1]).find("the menu was dismissed"), std::string::npos);
    EXPECT_TRUE(answers[2].at("state").at("menus").empty());
}

TEST(ScriptSessionTest, ChosenMenuEntryThatOpensAnAlertAnswersTheClickAsWaiting) {
    // No app set to hide: "Hide Items" explains itself in an alert.
    ScriptHarness harness;
    const auto answers = harness.run({
        kLaunch,
        R"({"cmd":"click","modifiers":["control"],"menu":"Hide Items"})",
        kState,
        R"({"cmd":"answer","button":"OK"})",
        kState,
    });
    EXPECT_EQ(answers[1], json::parse(R"({"ok":true,"chosen":"Hide Items","blocked":"alert"})"));
    EXPECT_EQ(answers[2].at("state").at("alerts")[0].at("message"), "Nothing to hide yet");
    EXPECT_EQ(answers[3], json::parse(R"({"ok":true})"));
    EXPECT_EQ(answers[4].at("state").at("alerts")[0].at("answer"), "OK");
}

TEST(ScriptSessionTest, LaunchAfterQuitStartsAFreshInstanceOverTheSameSandbox) {
    ScriptHarness harness(testing::scriptDesktopWithModes({{testing::kAlphaID, "always"}}));
    const auto answers = harness.run({
        kLaunch,
        R"({"cmd":"quit"})",
        kState,
        R"({"cmd":"quit"})",
        kLaunch,
        R"({"cmd":"advance","seconds":0.5})",
        kState,
    });
    EXPECT_EQ(answers[1], json::parse(R"({"ok":true})"));
    const json& stopped = answers[2].at("state");
    EXPECT_EQ(stopped.at("running"), false);
    EXPECT_EQ(stopped.at("pid"), nullptr);
    EXPECT_EQ(stopped.at("isHidden"), nullptr);
    EXPECT_EQ(stopped.at("toggle"), nullptr);
    EXPECT_EQ(errorOf(answers[3]), "Tuckly is not running");

    EXPECT_EQ(answers[4].at("pid"), 501) << "a fresh process";
    const json& again = answers[6].at("state");
    EXPECT_EQ(again.at("running"), true);
    EXPECT_EQ(again.at("defaults").at("toggleMovedRight"), true) << "the stored domain is kept";
    EXPECT_FALSE(testing::onBar(again, testing::kAlphaID));
}

TEST(ScriptSessionTest, StateReadsACorruptedDefaultsFileWithoutTouchingIt) {
    ScriptHarness harness;
    const std::filesystem::path file = harness.machine().defaultsFile();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "<plist><dict><key>broken";
    const auto answers = harness.run({kState});
    EXPECT_EQ(answers[0].at("state").at("defaults"), nullptr);
    std::ifstream stream(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), {}), "<plist><dict><key>broken")
        << "still where it was: the app's own read decides what happens to it";
}

TEST(ScriptSessionTest, DefaultsFileNestedTooDeepIsSetAsideAndEveryLaunchStarts) {
    ScriptHarness harness;
    const std::filesystem::path file = harness.machine().defaultsFile();
    std::filesystem::create_directories(file.parent_path());
    const std::string deep = testing::nestedXmlPlist(10000);
    std::ofstream(file) << deep;

    const auto answers = harness.run({kLaunch, kState, R"({"cmd":"quit"})", kLaunch, kState});
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers[0].at("ok"), true) << answers[0];
    EXPECT_EQ(answers[1].at("state").at("running"), true);
    EXPECT_EQ(answers[3].at("ok"), true) << "the next launch starts too";
    EXPECT_EQ(answers[4].at("state").at("defaults").contains("a"), false);

    const json log = answers[4].at("state").at("log");
    const auto setAside = std::count_if(log.begin(), log.end(), [](const json& line) {
        return line.at("message").get<std::string>().find("nested deeper than 512 levels") !=
               std::string::npos;
    });
    EXPECT_EQ(setAside, 1) << log;
    std::ifstream kept(file.string() + ".corrupt-1");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), deep) << "kept as it was";
}

TEST(ScriptSessionTest, SavesOfTheAppLeaveValuesItNeverSetAsTheyWere) {
    ScriptHarness harness;
    const std::filesystem::path file = harness.machine().defaultsFile();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << testing::kFarValuesXml;

    const auto answers = harness.run({kLaunch, kState});
    ASSERT_EQ(answers.size(), 2u);
    const json& defaults = answers[1].at("state").at("defaults");
    ASSERT_TRUE(defaults.contains("didShowWelcome")) << "the app saved: " << defaults;
    EXPECT_EQ(defaults.at("future"), json({{"$date", "2100-01-01T00:00:00Z"}}));
    EXPECT_EQ(defaults.at("past"), json({{"$date", "1900-01-01T00:00:00Z"}}));
    // Integers of 2^63 and more read as the file holds them, not wrapped to negative numbers.
    EXPECT_EQ(defaults.at("huge").dump(), "9223372036854775808");
    EXPECT_EQ(defaults.at("largest").dump(), "18446744073709551615");
    std::ifstream stream(file);
    const std::string xml(std::istreambuf_iterator<char>(stream), {});
    EXPECT_NE(xml.find("<integer>9223372036854775808</integer>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<integer>18446744073709551615</integer>"), std::string::npos) << xml;
}

TEST(ScriptSessionTest, AFolderInPlaceOfTheDefaultsFileIsReportedAtEachLaunchAndKept) {
    ScriptHarness harness;
    const std::filesystem::path file = harness.machine().defaultsFile();
    std::filesystem::create_directories(file);
    std::ofstream(file / "notes.txt") << "mine";

    const auto answers =
        harness.run({kLaunch, R"({"cmd":"quit"})", kLaunch, kState, R"({"cmd":"quit"})"});
    ASSERT_EQ(answers.size(), 5u);
    for (const json& answer : answers)
        EXPECT_EQ(answer.at("ok"), true) << answer;
    const json& state = answers[3].at("state");
    EXPECT_EQ(state.at("running"), true);
    EXPECT_EQ(state.at("defaults"), nullptr);
    const json& log = state.at("log");
    const auto reported = std::count_if(log.begin(), log.end(), [](const json& line) {
        return line.at("message").get<std::string>().find("cannot be used (it is a folder)") !=
               std::string::npos;
    });
    EXPECT_EQ(reported, 2) << "once at each launch";
    std::ifstream notes(file / "notes.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(notes), {}), "mine");
}

TEST(ScriptSessionTest, FaultsSwitchAtRunTime) {
    ScriptHarness harness(testing::scriptDesktopWithModes({{testing::kAlphaID, "toggled"}}));
    const auto answers = harness.run({
        R"({"cmd":"fault","restriction":"missing","activationDelaySeconds":1.5})",
        kLaunch,
        R"({"cmd":"click"})",
        R"({"cmd":"answer","button":"OK"})",
        R"({"cmd":"quit"})",
        R"({"cmd":"fault","restriction":"available","activationRefused":true})",
        kLaunch,
        R"({"cmd":"click"})",
        R"({"cmd":"advance","seconds":1})",
        R"({"cmd":"advance","seconds":1})",
        kState,
    });
    const json& faults = answers[0].at("faults");
    EXPECT_EQ(faults.at("restriction"), "missing");
    EXPECT_EQ(faults.at("activationDelaySeconds"), 1.5);
    EXPECT_EQ(faults.at("trashFails"), false);

    EXPECT_EQ(answers[2], json::parse(R"({"ok":true,"blocked":"alert"})"));
    EXPECT_EQ(answers[8], json::parse(R"({"ok":true,"time":1.0})")) << "not answered yet";
    EXPECT_EQ(answers[9], json::parse(R"({"ok":true,"blocked":"alert"})"))
        << "the refusal arrives 1.5 s after the request";
    const json& state = answers[10].at("state");
    ASSERT_EQ(state.at("alerts").size(), 2u);
    EXPECT_EQ(state.at("alerts")[0].at("message"), "Hiding is unavailable");
    EXPECT_EQ(state.at("alerts")[1].at("message"), "Couldn't hide items");
    EXPECT_EQ(state.at("alerts")[1].at("open"), true);
    EXPECT_EQ(state.at("isHidden"), false);
    EXPECT_EQ(state.at("restriction").at("active"), false);
}

}  // namespace
}  // namespace tuckly::sim
