#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sim/process/sandboxed_process_launcher.h"
#include "sim/process/scratch_folder.h"

namespace tuckly::sim {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

void writeFile(const fs::path& path, const std::string& text = "data") {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every path under folder, relative to it, links not followed.
std::set<std::string> listTree(const fs::path& folder) {
    std::set<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        paths.insert(fs::relative(entry.path(), folder).string());
    return paths;
}

// A sandbox standing for the simulated Mac's disk, a folder outside it standing for the real
// disk, and a launcher over the sandbox that records what it resets and logs.
class SandboxedLauncherTest : public ::testing::Test {
  protected:
    SandboxedLauncherTest() {
        writeFile(outside.path() / "precious.txt");
        fs::create_directories(sandbox.path() / "Users/ann/Library/Preferences");
    }

    SandboxedProcessLauncher::Options options() {
        return {
            .sandboxRoot = sandbox.path(),
            .home = "/Users/ann",
            .resetPermission = [this](const PermissionReset& reset) { resets.push_back(reset); },
            .now = [] { return TimePoint{seconds(42)}; },
            .log = [this](const std::string& message) { logged.push_back(message); },
        };
    }

    // Runs command with the sandboxed shell and waits for it; its exit status.
    int runShell(SandboxedProcessLauncher& launcher, const std::string& command) {
        auto child = launcher.launch("/bin/sh", {"-c", command}, true);
        if (!child) {
            ADD_FAILURE() << "the shell was refused: " << ::testing::PrintToString(logged);
            return -1;
        }
        return child->waitUntilExit();
    }

    ScratchFolder sandbox{"tuckly-test-sandbox"};
    ScratchFolder outside{"tuckly-test-outside"};
    std::vector<PermissionReset> resets;
    std::vector<std::string> logged;
};

TEST_F(SandboxedLauncherTest, TccutilResetsTheSimulatedPermissionsAndRefusesTheRest) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::optional<PermissionReset> reset;
    };
    const std::vector<Case> cases = {
        {{"reset", "Accessibility", "com.quillmoor.tuckly"},
         0,
         PermissionReset{SimPermission::accessibility, "com.quillmoor.tuckly"}},
        {{"reset", "ScreenCapture", "com.quillmoor.tuckly"},
         0,
         PermissionReset{SimPermission::screenCapture, "com.quillmoor.tuckly"}},
        {{"reset", "ScreenCapture"}, 0, PermissionReset{SimPermission::screenCapture, {}}},
        {{"reset", "Camera", "com.quillmoor.tuckly"}, 1, std::nullopt},
        {{"reset", "accessibility", "com.quillmoor.tuckly"}, 1, std::nullopt},
        {{"reset"}, 1, std::nullopt},
        {{"list", "Accessibility"}, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        SandboxedProcessLauncher launcher(options());
        resets.clear();
        auto child = launcher.launch("/usr/bin/tccutil", c.arguments, true);
        ASSERT_TRUE(child);
        EXPECT_EQ(child->waitUntilExit(), c.status);
        EXPECT_EQ(resets, c.reset ? std::vector{*c.reset} : std::vector<PermissionReset>{});

        const auto records = launcher.processes();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].executable, "/usr/bin/tccutil");
        EXPECT_EQ(records[0].arguments, c.arguments);
        EXPECT_EQ(records[0].startTime, TimePoint{seconds(42)});
        EXPECT_TRUE(records[0].hasExited);
        EXPECT_EQ(records[0].exitStatus, c.status);
    }
}

TEST_F(SandboxedLauncherTest, RefusesProgramsTheSimulatedMacDoesNotRun) {
    SandboxedProcessLauncher launcher(options());
    const std::vector<std::pair<std::string, std::vector<std::string>>> refused = {
        {"/bin/rm", {"-rf", "/Users"}}, {"/usr/bin/defaults", {"delete", "com.quillmoor.tuckly"}},
        {"sh", {"-c", "true"}},         {"/bin/bash", {"-c", "true"}},
        {"/bin/sh", {"script.sh"}},     {"/bin/sh", {"-c"}},
    };
    for (const auto& [executable, arguments] : refused) {
        SCOPED_TRACE(executable);
        EXPECT_FALSE(launcher.launch(executable, arguments, true));
    }
    EXPECT_TRUE(launcher.processes().empty());
    EXPECT_EQ(logged.size(), refused.size());
}

TEST_F(SandboxedLauncherTest, ShellSeesTheSandboxAsItsDiskAndNothingOfTheRealOne) {
    SandboxedProcessLauncher launcher(options());
    ASSERT_EQ(launcher.isolationProblem(), std::nullopt);
    const std::string outsidePath = outside.path().string();

    EXPECT_EQ(runShell(launcher, "test -d /Users/ann/Library && test \"$HOME\" = /Users/ann"), 0);
    EXPECT_EQ(runShell(launcher, "test ! -e '" + outsidePath + "'"), 0);
    runShell(launcher, "rm -rf '" + outsidePath +
                           "'; touch /bin/tuckly-probe; echo written >/Users/ann/note");

    EXPECT_TRUE(fs::exists(outside.path() / "precious.txt"));
    EXPECT_FALSE(fs::exists("/usr/bin/tuckly-probe"));
    EXPECT_EQ(readFile(sandbox.path() / "Users/ann/note"), "written\n");
}

TEST_F(SandboxedLauncherTest, LinksInTheSandboxNeverLeadToTheRealDisk) {
    fs::create_directories(sandbox.path() / "Users/ann/Library/Caches");
    fs::create_directory_symlink(outside.path(), sandbox.path() / "Users/ann/Library/Caches/app");
    fs::create_directory_symlink(outside.path(), sandbox.path() / "Volumes");
    SandboxedProcessLauncher launcher(options());

    runShell(launcher, "rm -rf /Users/ann/Library/Caches/app/ /Volumes/ /Volumes/*");

    EXPECT_TRUE(fs::exists(outside.path() / "precious.txt"));
}

TEST_F(SandboxedLauncherTest, SystemNamedItemsOfTheSandboxStayAsTheyWere) {
    // bubblewrap mounts its system folders on a root of its own: nothing is created in the
    // sandbox for them, and items of the same names in the sandbox do not get in the way.
    writeFile(sandbox.path() / "lib/own-library");
    writeFile(sandbox.path() / "bin", "not a folder");
    const auto before = listTree(sandbox.path());
    SandboxedProcessLauncher launcher(options());

    EXPECT_EQ(runShell(launcher, "test -x /bin/sh && test ! -e /lib/own-library"), 0);

    std::set<std::string> created;
    for (const auto& path : listTree(sandbox.path())) {
        if (!before.contains(path))
            created.insert(path);
    }
    // Only the stand-in tools and the folders for their records.
    EXPECT_EQ(created, (std::set<std::string>{
                           "private", "private/var", "private/var/db", "private/var/db/TCC",
                           "private/var/run", "private/var/run/simulated-processes", "usr",
                           "usr/bin", "usr/bin/defaults", "usr/bin/tccutil", "usr/libexec",
                           "usr/libexec/simulated", "usr/libexec/simulated/ps"}));
    EXPECT_EQ(readFile(sandbox.path() / "bin"), "not a folder");
}

TEST_F(SandboxedLauncherTest, DefaultsStandInDeletesOnlyTheNamedDomain) {
    const fs::path preferences = sandbox.path() / "Users/ann/Library/Preferences";
    writeFile(preferences / "com.quillmoor.tuckly.plist");
    writeFile(preferences / "com.quillmoor.tuckly.helper.plist");
    writeFile(preferences / "com.other.app.plist");
    SandboxedProcessLauncher launcher(options());

    EXPECT_EQ(runShell(launcher, "/usr/bin/defaults delete com.quillmoor.tuckly"), 0);
    EXPECT_EQ(runShell(launcher, "/usr/bin/defaults delete com.quillmoor.tuckly"), 1);
    EXPECT_EQ(runShell(launcher, "/usr/bin/defaults delete ../../../Users"), 1);
    EXPECT_EQ(runShell(launcher, "/usr/bin/defaults write com.other.app key value"), 1);

    EXPECT_FALSE(fs::exists(preferences / "com.quillmoor.tuckly.plist"));
    EXPECT_TRUE(fs::exists(preferences / "com.quillmoor.tuckly.helper.plist"));
    EXPECT_TRUE(fs::exists(preferences / "com.other.app.plist"));
}

TEST_F(SandboxedLauncherTest, TccutilStandInResetsAreAppliedWhenTheShellsAreWaitedFor) {
    SandboxedProcessLauncher launcher(options());
    auto child = launcher.launch("/bin/sh",
                                 {"-c",
                                  "tccutil reset Accessibility com.quillmoor.tuckly;"
                                  "tccutil reset Camera com.quillmoor.tuckly;"
                                  "tccutil reset ScreenCapture"},
                                 true);
    ASSERT_TRUE(child);
    child->waitUntilExit();
    EXPECT_TRUE(resets.empty());

    EXPECT_TRUE(launcher.waitForAll(seconds(5)));
    EXPECT_THAT(resets,
                ElementsAre(PermissionReset{SimPermission::accessibility, "com.quillmoor.tuckly"},
                            PermissionReset{SimPermission::screenCapture, std::nullopt}));
    launcher.applyRecordedResets();
    EXPECT_EQ(resets.size(), 2u);
}

TEST_F(SandboxedLauncherTest, WaitForAllWaitsForShellsTheAppLeftBehind) {
    SandboxedProcessLauncher launcher(options());
    // Dropped at once, as the app drops the cleanup shell: it keeps running.
    EXPECT_TRUE(launcher.launch("/bin/sh", {"-c", "sleep 0.3; echo done >/Users/ann/after"}, true));
    EXPECT_TRUE(launcher.launch("/bin/sh", {"-c", "exit 3"}, true));

    EXPECT_FALSE(launcher.waitForAll(seconds(0.05)));
    EXPECT_FALSE(fs::exists(sandbox.path() / "Users/ann/after"));
    auto records = launcher.processes();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_FALSE(records[0].hasExited);
    EXPECT_EQ(records[0].exitStatus, std::nullopt);

    EXPECT_TRUE(launcher.waitForAll(seconds(10)));
    EXPECT_EQ(readFile(sandbox.path() / "Users/ann/after"), "done\n");
    records = launcher.processes();
    EXPECT_EQ(records[0].executable, "/bin/sh");
    EXPECT_EQ(records[0].arguments,
              (std::vector<std::string>{"-c", "sleep 0.3; echo done >/Users/ann/after"}));
    EXPECT_TRUE(records[0].hasExited);
    EXPECT_EQ(records[0].exitStatus, 0);
    EXPECT_EQ(records[1].exitStatus, 3);
}

TEST_F(SandboxedLauncherTest, AChildWaitedForFromTwoThreadsGivesBothItsStatus) {
    SandboxedProcessLauncher launcher(options());
    auto child = launcher.launch("/bin/sh", {"-c", "sleep 0.2; exit 7"}, true);
    ASSERT_TRUE(child);
    int statusSeenByTheApp = -1;
    std::thread app([&] { statusSeenByTheApp = child->waitUntilExit(); });

    EXPECT_TRUE(launcher.waitForAll(seconds(10)));
    app.join();
    EXPECT_EQ(statusSeenByTheApp, 7);
    EXPECT_EQ(launcher.processes().at(0).exitStatus, 7);
}

TEST_F(SandboxedLauncherTest, InheritedOutputGoesToStandardErrorNeverStandardOutput) {
    SandboxedProcessLauncher launcher(options());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    launcher.launch("/bin/sh", {"-c", "echo inherited"}, false);
    launcher.launch("/bin/sh", {"-c", "echo discarded; echo discarded >&2"}, true);
    launcher.waitForAll(seconds(10));
    const std::string error = ::testing::internal::GetCapturedStderr();
    const std::string output = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(output, "");
    EXPECT_THAT(error, HasSubstr("inherited"));
    EXPECT_THAT(error, ::testing::Not(HasSubstr("discarded")));
}

TEST_F(SandboxedLauncherTest, StandInsThatCannotBeWrittenAreLoggedWithTheirSimulatedPaths) {
    // As on a full disk: the log line names the path the simulated Mac knows, never the
    // sandbox's place on this machine.
    struct Case {
        std::string name;
        std::function<void()> spoil;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"a file in place of a folder", [&] { writeFile(sandbox.path() / "usr"); },
         "Refused to start /bin/sh: /usr is not a folder"},
        {"a folder in place of a tool",
         [&] { fs::create_directories(sandbox.path() / "usr/bin/tccutil"); },
         "Refused to start /bin/sh: /usr/bin/tccutil is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(sandbox.path() / "usr");
        logged.clear();
        c.spoil();
        SandboxedProcessLauncher launcher(options());

        EXPECT_FALSE(launcher.launch("/bin/sh", {"-c", "true"}, true));
        EXPECT_THAT(logged, ElementsAre(c.why));
    }
}

TEST_F(SandboxedLauncherTest, RefusesTheShellWhereItCannotBeIsolated) {
    const fs::path marker = outside.path() / "ran";
    const std::string command = "echo ran >'" + marker.string() + "'";
    struct Case {
        std::string name;
        fs::path sandboxRoot;
        fs::path bubblewrap;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"no bubblewrap", sandbox.path(), outside.path() / "bwrap", "not installed"},
        {"a bubblewrap that fails", sandbox.path(), "/bin/false", "self-check"},
        {"the real disk as sandbox", "/", kBubblewrapPath, "root"},
        {"the system folders as sandbox", "/usr", kBubblewrapPath, "system folder"},
        {"a missing sandbox", sandbox.path() / "missing", kBubblewrapPath, "not an existing"},
        {"a relative sandbox", "sandbox", kBubblewrapPath, "not an absolute path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logged.clear();
        auto settings = options();
        settings.sandboxRoot = c.sandboxRoot;
        settings.bubblewrap = c.bubblewrap;
        SandboxedProcessLauncher launcher(settings);

        EXPECT_FALSE(launcher.launch("/bin/sh", {"-c", command}, true));
        EXPECT_THAT(logged, ElementsAre(HasSubstr(c.why)));
        EXPECT_TRUE(launcher.processes().empty());
        EXPECT_FALSE(fs::exists(marker));
    }
}

}  // namespace
}  // namespace tuckly::sim
