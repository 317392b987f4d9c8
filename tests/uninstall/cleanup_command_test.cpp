/*
 * Checks the shell text that clears an app's leftovers, first as plain strings and then by running
 * it in /bin/sh. The string tests pin the exact command, the quoting and which bundle identifiers
 * are accepted. The fixture maps absolute paths such as /Users/ann into a scratch folder, fills
 * it, launches the command through a SandboxedProcessLauncher and compares the files that are
 * left. What the launcher logs is collected in the fixture and printed when a launch fails.
 */
#include "uninstall/cleanup_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sim/process/sandboxed_process_launcher.h"
#include "sim/process/scratch_folder.h"

namespace tuckly {
namespace {

namespace fs = std::filesystem;

constexpr const char* kIdentifier = "com.quillmoor.tuckly";

// Polls for process 500 up to 100 times with a 0.1 s sleep, so it ends soon after the process does
// and after about 10 s at the latest. The trailing `;` lets the deletes follow in either case.
constexpr const char* kWaitFor500 =
    "i=0; while [ $i -lt 100 ] && /bin/ps -p 500 >/dev/null 2>&1; "
    "do sleep 0.1; i=$((i+1)); done; ";

// The parts are joined by `;`, not `&&`, so a `defaults delete` that fails on a missing domain
// does not keep `rm` from running, and the exit status is that of `rm`.
TEST(CleanupCommand, WaitsForTheAppThenDeletesTheDomainAndTheThreeFoldersEachAsOneWord) {
    EXPECT_EQ(cleanupCommand(kIdentifier, "/Users/ann", 500),
              std::string(kWaitFor500) +
                  "/usr/bin/defaults delete 'com.quillmoor.tuckly' 2>/dev/null; "
                  "/bin/rm -rf "
                  "'/Users/ann/Library/Saved Application State/com.quillmoor.tuckly.savedState' "
                  "'/Users/ann/Library/Caches/com.quillmoor.tuckly' "
                  "'/Users/ann/Library/HTTPStorages/com.quillmoor.tuckly'");
}

// A quote cannot be escaped inside single quotes, so the word is closed, `\'` is added and the
// word is reopened. The shell joins 'o', \' and 'brien smith/...' back into one argument.
TEST(CleanupCommand, QuotesEveryPathOfAHomeWithQuotesAndSpaces) {
    EXPECT_EQ(cleanupCommand(kIdentifier, "/Users/o'brien smith", 500),
              std::string(kWaitFor500) +
                  "/usr/bin/defaults delete 'com.quillmoor.tuckly' 2>/dev/null; "
                  "/bin/rm -rf "
                  "'/Users/o'\\''brien smith/Library/Saved Application State/"
                  "com.quillmoor.tuckly.savedState' "
                  "'/Users/o'\\''brien smith/Library/Caches/com.quillmoor.tuckly' "
                  "'/Users/o'\\''brien smith/Library/HTTPStorages/com.quillmoor.tuckly'");
}

TEST(ShellQuoted, WrapsInSingleQuotesAndEscapesEachQuote) {
    // Only the single quote needs work, as the shell takes `$`, backticks, backslashes and `*`
    // literally between single quotes. An empty value must still give '' or the argument would
    // vanish. A lone quote becomes '' then \' then ''.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "'plain'"},
        {"", "''"},
        {"o'brien smith", "'o'\\''brien smith'"},
        {"'", "''\\'''"},
        {"''", "''\\'''\\'''"},
        {"$HOME `id` \\ \" * ;", "'$HOME `id` \\ \" * ;'"},
    };
    for (const auto& [value, quoted] : cases)
        EXPECT_EQ(shellQuoted(value), quoted) << value;
}

TEST(BundleIdentifier, OnlyReverseDnsIdentifiersAreUsable) {
    for (const char* usable : {"com.quillmoor.tuckly", "com.quillmoor.Tuckly-Beta2", "tuckly"})
        EXPECT_TRUE(isUsableBundleIdentifier(usable)) << usable;
    // The identifier ends up as a path component under `rm -rf`: an empty one would make
    // "Library/Caches/" the target, and ".." would name Library itself.
    for (const char* unusable : {"", ".", "..", "com..tuckly", ".com.tuckly", "com.tuckly.",
                                 "../..", "com/tuckly", "com.tuckly ", "com.o'brien", "com.*"})
        EXPECT_FALSE(isUsableBundleIdentifier(unusable)) << unusable;
}

// The cleanup command, run for real by the system's shell on a sandboxed disk.
class CleanupCommandRun : public ::testing::Test {
  protected:
    // A launcher over the sandbox; the stand-in defaults finds the domain under home.
    std::unique_ptr<sim::SandboxedProcessLauncher> launcherFor(const std::string& home) {
        // The log callback captures the fixture, so the launcher must not outlive it. The tests
        // hold it in a local.
        return std::make_unique<sim::SandboxedProcessLauncher>(
            sim::SandboxedProcessLauncher::Options{
                .sandboxRoot = sandbox.path(),
                .home = home,
                .resetPermission = {},
                .now = {},
                .log = [this](const std::string& message) { logged.push_back(message); },
            });
    }

    // relative_path() drops the leading slash. Joining the absolute path as it stands would
    // discard the sandbox and name the real /Users.
    fs::path onDisk(const std::string& path) const {
        return sandbox.path() / fs::path(path).relative_path();
    }

    // The temporary stream closes at the end of its statement, so the data is on disk when this
    // returns.
    void writeFile(const std::string& path) {
        fs::create_directories(onDisk(path).parent_path());
        std::ofstream(onDisk(path)) << "data";
    }

    // The app's folders and domain under home, and look-alikes beside them that must stay.
    void populate(const std::string& home) {
        const std::string library = home + "/Library/";
        for (const auto& folder :
             {"Saved Application State/" + std::string(kIdentifier) + ".savedState/",
              "Caches/" + std::string(kIdentifier) + "/",
              "HTTPStorages/" + std::string(kIdentifier) + "/"}) {
            writeFile(library + folder + "data");
            writeFile(library + folder + "nested/more");
        }
        // The domain's file, which the command removes through `defaults delete` and not through
        // `rm`.
        writeFile(library + "Preferences/com.quillmoor.tuckly.plist");

        // Names that merely begin with the identifier catch a match by prefix or an unquoted
        // space.
        writeFile(library + "Caches/com.quillmoor.tuckly.helper/data");
        writeFile(library + "Caches/com.quillmoor.tuckly 2/data");
        writeFile(library + "Caches/com.other.app/data");
        writeFile(library + "HTTPStorages/com.quillmoor.tuckly.binarycookies");
        writeFile(library + "Saved Application State/com.other.app.savedState/data");
        writeFile(library + "Preferences/com.other.app.plist");
        writeFile(library + "Preferences/com.quillmoor.tuckly.helper.plist");
        writeFile(home + "/notes.txt");
    }

    // Gives paths as the command sees them, "/Users/ann/notes.txt" without the sandbox in front.
    // Directories are left out, and /Users must exist or the iterator throws.
    std::set<std::string> files() const {
        std::set<std::string> paths;
        for (const auto& entry : fs::recursive_directory_iterator(onDisk("/Users"))) {
            if (!entry.is_directory())
                paths.insert((fs::path("/") / fs::relative(entry.path(), sandbox.path())).string());
        }
        return paths;
    }

    sim::ScratchFolder sandbox{"tuckly-test-cleanup"};
    std::vector<std::string> logged;
};

TEST_F(CleanupCommandRun, RemovesExactlyTheDomainAndTheThreeFolders) {
    for (const std::string home : {"/Users/ann", "/Users/o'brien smith"}) {
        SCOPED_TRACE(home);
        // Both homes share one sandbox, so the first round's files must go before the second is
        // counted.
        fs::remove_all(onDisk("/Users"));
        populate(home);
        // Other homes whose names the quoted paths could run into if a quote broke.
        populate("/Users/o");
        // The second home cut at its apostrophe is /Users/o, and cut at its space it is
        // /Users/o'brien.
        populate("/Users/o'brien");
        const std::set<std::string> before = files();

        auto launcher = launcherFor(home);
        ASSERT_TRUE(
            launcher->launch("/bin/sh", {"-c", cleanupCommand(kIdentifier, home, 500)}, false))
            << ::testing::PrintToString(logged);
        // launch() does not wait for the shell. The 20 s limit leaves room even for a polling loop
        // that runs its full 10 s.
        ASSERT_TRUE(launcher->waitForAll(seconds(20)));
        EXPECT_EQ(launcher->processes().at(0).exitStatus, 0);

        std::set<std::string> expected;
        const std::string library = home + "/Library/";
        for (const auto& path : before) {
            // The slash that ends these prefixes keeps "Caches/com.quillmoor.tuckly.helper/" and
            // "Caches/com.quillmoor.tuckly 2/" among the expected files.
            const bool removed = path.starts_with(library + "Saved Application State/" +
                                                  kIdentifier + ".savedState/") ||
                                 path.starts_with(library + "Caches/" + kIdentifier + "/") ||
                                 path.starts_with(library + "HTTPStorages/" + kIdentifier + "/") ||
                                 path == library + "Preferences/" + kIdentifier + ".plist";
            if (!removed)
                expected.insert(path);
        }
        // If the prefixes matched nothing, expected would equal before and a command that deletes
        // nothing would pass.
        EXPECT_LT(expected.size(), before.size());
        EXPECT_EQ(files(), expected);
        // files() lists no directories, so a folder left behind empty shows up only here.
        EXPECT_FALSE(fs::exists(onDisk(library + "Caches/" + kIdentifier)));
        EXPECT_FALSE(fs::exists(onDisk(library + "HTTPStorages/" + kIdentifier)));
        EXPECT_FALSE(
            fs::exists(onDisk(library + "Saved Application State/" + kIdentifier + ".savedState")));
    }
}

TEST_F(CleanupCommandRun, QuotedWordsReachTheShellUnchanged) {
    const std::vector<std::string> values = {
        "o'brien smith", "'", "two  spaces", "$HOME", "`touch /Users/hacked`", "$(touch x)",
        "a\\b",          "*", "line\nbreak", "-rf",   "; rm -rf /Users",       "\"double\"",
    };
    fs::create_directories(onDisk("/Users"));
    auto launcher = launcherFor("/Users/ann");
    for (const auto& value : values) {
        SCOPED_TRACE(value);
        // `printf '%s'` adds no newline and does not interpret its operand, so the file can be
        // compared byte for byte. The redirection stands outside the quoted word and truncates the
        // file on each round.
        auto child = launcher->launch(
            "/bin/sh", {"-c", "printf '%s' " + shellQuoted(value) + " >/Users/out"}, true);
        ASSERT_TRUE(child) << ::testing::PrintToString(logged);
        EXPECT_EQ(child->waitUntilExit(), 0);
        std::ifstream in(onDisk("/Users/out"));
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), value);
    }
    // This file would appear if the backticks in one of the values had been run.
    EXPECT_FALSE(fs::exists(onDisk("/Users/hacked")));
}

}  // namespace
}  // namespace tuckly
