// The real tuckly-sim program, fed through pipes as a client would feed it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "sim/process/scratch_folder.h"
#include "tools/child_process.h"

namespace tuckly::tool {
namespace {

using nlohmann::json;
using testing::ChildProcess;

class TucklySimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto path = testing::tucklySimPath();
        if (!path)
            GTEST_SKIP() << "TUCKLY_SIM is not set (run through ctest)";
        program_ = *path;
    }

    std::filesystem::path writeFile(const std::string& name, const std::string& text) {
        const auto file = folder_.path() / name;
        std::ofstream(file) << text;
        return file;
    }

    std::string program_;
    sim::ScratchFolder folder_;
};

// Alpha always hidden; Tuckly outside /Applications, so its move prompt opens at 0.6 s.
constexpr const char* kDesktop = R"({
  "bundlePath": "/Users/ann/Downloads/Tuckly.app",
  "apps": [{"pid": 101, "bundleID": "com.example.alpha", "name": "Alpha",
            "executable": "/Applications/Alpha.app/Contents/MacOS/Alpha", "items": [{"width": 22}]}],
  "defaults": {"itemModes": {"com.example.alpha": "always"}, "hideOnLaunch": false}
})";

TEST_F(TucklySimTest, ScriptFromAPipeIsAnsweredLineByLine) {
    const auto root = folder_.path() / "disk";
    ChildProcess sim(program_, {"script", "--desktop", writeFile("desktop.json", kDesktop).string(),
                                "--root", root.string()});
    ASSERT_TRUE(sim.write(R"({"cmd":"launch"})"
                          "\n"
                          "not json\n"
                          "\n"
                          R"({"cmd":"advance","seconds":1})"
                          "\n"
                          R"({"cmd":"answer","button":"Move and Relaunch"})"
                          "\n"
                          R"({"cmd":"advance","seconds":1})"
                          "\n"
                          R"({"cmd":"state"})"
                          "\n"));
    sim.closeInput();
    ASSERT_EQ(sim.wait(), 0) << sim.errorOutput();

    std::vector<json> answers;
    std::istringstream lines(sim.remainingOutput());
    for (std::string line; std::getline(lines, line);)
        answers.push_back(json::parse(line));
    ASSERT_EQ(answers.size(), 6u) << sim.remainingOutput();
    EXPECT_EQ(answers[0].at("ok"), true);
    EXPECT_EQ(answers[1].at("ok"), false);
    EXPECT_EQ(answers[2], json::parse(R"({"ok":true,"blocked":"alert"})"));
    const json& state = answers[5].at("state");
    EXPECT_EQ(state.at("bundlePath"), "/Applications/Tuckly.app");
    EXPECT_EQ(state.at("restriction").at("allowedBundleIDs"), json({"com.quillmoor.tuckly"}));
    EXPECT_TRUE(sim.errorOutput().empty()) << sim.errorOutput();

    EXPECT_TRUE(std::filesystem::exists(root / "Applications/Tuckly.app/Contents/Info.plist"))
        << "the given root is the disk, and it stays";
    EXPECT_TRUE(
        std::filesystem::exists(root / "Users/ann/Library/Preferences/com.quillmoor.tuckly.plist"));
}

TEST_F(TucklySimTest, ClientWaitingForEachAnswerNeverDeadlocks) {
    ChildProcess sim(program_,
                     {"script", "--desktop", writeFile("desktop.json", kDesktop).string()});
    const auto ask = [&](const std::string& line) -> json {
        EXPECT_TRUE(sim.write(line + "\n"));
        auto answer = sim.readLine(std::chrono::seconds(10));
        if (!answer) {
            ADD_FAILURE() << "no answer to " << line;
            return json();
        }
        return json::parse(*answer);
    };
    EXPECT_EQ(ask(R"({"cmd":"launch"})").at("pid"), 500);
    EXPECT_EQ(ask(R"({"cmd":"advance","seconds":1})"),
              json::parse(R"({"ok":true,"blocked":"alert"})"));
    EXPECT_EQ(ask(R"({"cmd":"state"})").at("state").at("alerts")[0].at("open"), true);
    EXPECT_EQ(ask(R"({"cmd":"click","modifiers":["control"]})").at("ok"), false)
        << "the alert is still open";
    EXPECT_EQ(ask(R"({"cmd":"answer","button":"Not Now"})"), json::parse(R"({"ok":true})"));
    EXPECT_EQ(ask(R"({"cmd":"click","modifiers":["control"]})"),
              json::parse(R"({"ok":true,"blocked":"menu"})"));
    EXPECT_EQ(ask(R"({"cmd":"menu","title":"Hide Items"})"), json::parse(R"({"ok":true})"))
        << "Hide Items leads back to the move prompt";
    EXPECT_EQ(ask(R"({"cmd":"state"})").at("state").at("alerts").size(), 2u);
    // The input ends with the prompt open: the app is terminated and the program ends.
    sim.closeInput();
    EXPECT_EQ(sim.wait(), 0) << sim.errorOutput();
    EXPECT_EQ(sim.remainingOutput(), "");
}

TEST_F(TucklySimTest, TemporaryDiskIsRemovedAtTheEnd) {
    const auto temp = folder_.path() / "tmp";
    std::filesystem::create_directory(temp);
    ChildProcess sim(program_, {"script"}, {{"TMPDIR", temp.string()}});
    ASSERT_TRUE(sim.write("{\"cmd\":\"launch\"}\n{\"cmd\":\"state\"}\n"));
    ASSERT_TRUE(sim.readLine());
    ASSERT_FALSE(std::filesystem::is_empty(temp)) << "the disk is there while it runs";
    sim.closeInput();
    ASSERT_EQ(sim.wait(), 0) << sim.errorOutput();
    EXPECT_TRUE(std::filesystem::is_empty(temp));
}

TEST_F(TucklySimTest, BadDesktopFileOrOptionsEndTheProgramWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const std::string typo =
        writeFile("typo.json", R"({"apps": [{"pid": 1, "nam": "A"}]})").string();
    const std::string broken = writeFile("broken.json", "{\"apps\": [").string();
    const std::string notAFolder = writeFile("file", "").string();
    const Case cases[] = {
        {{"script", "--desktop", typo}, 1, "apps[0]: unknown key \"nam\""},
        {{"script", "--desktop", broken}, 1, "not valid JSON"},
        {{"script", "--desktop", (folder_.path() / "absent.json").string()},
         1,
         "not a readable file"},
        {{"script", "--root", notAFolder}, 1, "tuckly-sim: "},
        // Refused before anything is written there.
        {{"script", "--root", "/"}, 1, "--root / is the real disk's root"},
        {{"serve", "--root", "/usr/", "--port", "0"}, 1, "overlaps the system folder /usr/bin"},
        {{"script", "--root", "/usr/lib/../bin"}, 1, "overlaps the system folder /usr/bin"},
        {{"script", "--desktop"}, 2, "--desktop needs a path"},
        {{"script", "--verbose"}, 2, "unknown option \"--verbose\""},
        {{"serve-it"}, 2, "unknown mode \"serve-it\""},
        {{"serve", "--port", "http"}, 2, "--port: expected a port from 0"},
        {{"serve", "--port", "70000"}, 2, "--port: expected a port from 0"},
        {{"serve", "--desktop", typo, "--port", "0"}, 1, "apps[0]: unknown key \"nam\""},
        {{}, 2, "usage: tuckly-sim serve"},
    };
    for (const Case& c : cases) {
        ChildProcess sim(program_, c.args);
        sim.closeInput();
        EXPECT_EQ(sim.wait(), c.status) << c.message;
        EXPECT_EQ(sim.remainingOutput(), "") << c.message;
        EXPECT_NE(sim.errorOutput().find(c.message), std::string::npos) << sim.errorOutput();
        if (c.status == 1) {
            EXPECT_EQ(std::count(sim.errorOutput().begin(), sim.errorOutput().end(), '\n'), 1)
                << sim.errorOutput();
        }
    }
}

TEST_F(TucklySimTest, ServePrintsItsAddressAndCtrlCEndsTheAppCleanly) {
    ChildProcess sim(program_, {"serve", "--port", "0"});
    const std::optional<std::string> address = sim.readLine();
    ASSERT_TRUE(address) << sim.errorOutput();
    EXPECT_NE(address->find("http://127.0.0.1:"), std::string::npos) << *address;
    sim.signal(SIGINT);
    ASSERT_EQ(sim.wait(), 0) << sim.errorOutput();
    EXPECT_NE(sim.remainingOutput().find("Tuckly has quit"), std::string::npos)
        << sim.remainingOutput();
}

TEST_F(TucklySimTest, DemoShowsTheMenuBarChangingAndEnds) {
    ChildProcess sim(program_, {"script", "--demo"});
    sim.closeInput();
    ASSERT_EQ(sim.wait(), 0) << sim.errorOutput();
    const std::string& text = sim.remainingOutput();
    EXPECT_NE(text.find(R"(> {"cmd":"launch"})"), std::string::npos);
    EXPECT_NE(text.find(R"(< {"ok":true,"blocked":"menu"})"), std::string::npos);
    EXPECT_NE(text.find("hidden:   nothing"), std::string::npos);
    EXPECT_NE(text.find("toggle:   ellipsis.rectangle  \"Show hidden items\""), std::string::npos);
    EXPECT_EQ(text.find("\"ok\":false"), std::string::npos) << text;
    EXPECT_NE(text.find("End of the demo."), std::string::npos);
}

}  // namespace
}  // namespace tuckly::tool
