// FileManager as NSFileManager behaves (existence, the home folder, copies and moves that never
// overwrite, removing, moving to the Trash, an item's identity) and ProcessLauncher as NSTask
// does (exit status, arguments passed as they are, no process for a missing program).

#include <string>
#include <vector>

#include "contract_fixture.h"

namespace tuckly::contract {
namespace {

using FileManagerContract = ContractTest;
using ProcessLauncherContract = ContractTest;

TEST_F(FileManagerContract, ReportsWhatExistsAndTheHomeFolder) {
    FileManager& files = backend->fileManager();
    const std::string scratch = backend->scratchFolder();
    backend->writeFile(scratch + "/note.txt", "x");
    EXPECT_TRUE(files.fileExists(scratch));
    EXPECT_TRUE(files.fileExists(scratch + "/note.txt"));
    EXPECT_FALSE(files.fileExists(scratch + "/missing.txt"));

    const std::string home = files.homeDirectory();
    ASSERT_FALSE(home.empty());
    EXPECT_EQ(home.front(), '/');
    EXPECT_NE(home.back(), '/');
    EXPECT_TRUE(files.fileExists(home));
}

TEST_F(FileManagerContract, CopiesAFolderWholeAndNeverOverwrites) {
    FileManager& files = backend->fileManager();
    const std::string scratch = backend->scratchFolder();
    const std::string app = scratch + "/Tuckly.app";
    backend->makeFolder(app + "/Contents/MacOS");
    backend->writeFile(app + "/Contents/MacOS/Tuckly", "new build");
    backend->makeFolder(scratch + "/Applications");
    const std::string target = scratch + "/Applications/Tuckly.app";

    EXPECT_EQ(files.copyItem(app, target), std::nullopt);
    EXPECT_EQ(backend->readFile(target + "/Contents/MacOS/Tuckly"), "new build");

    // A second copy finds the destination taken: an error, and the first copy stays intact.
    backend->writeFile(app + "/Contents/MacOS/Tuckly", "newer build");
    const std::optional<PlatformError> taken = files.copyItem(app, target);
    ASSERT_TRUE(taken.has_value());
    EXPECT_FALSE(taken->localizedDescription.empty());
    EXPECT_EQ(backend->readFile(target + "/Contents/MacOS/Tuckly"), "new build");

    const struct {
        const char* name;
        std::string from;
        std::string to;
    } failures[] = {
        {"missing source", scratch + "/Missing.app", scratch + "/Applications/Missing.app"},
        {"missing destination folder", app, scratch + "/Nowhere/Tuckly.app"},
    };
    for (const auto& failure : failures) {
        const std::optional<PlatformError> error = files.copyItem(failure.from, failure.to);
        ASSERT_TRUE(error.has_value()) << failure.name;
        EXPECT_FALSE(error->localizedDescription.empty()) << failure.name;
        EXPECT_FALSE(files.fileExists(failure.to)) << failure.name;
    }
}

TEST_F(FileManagerContract, MovesAnItemToTheTrash) {
    FileManager& files = backend->fileManager();
    const std::string item = backend->scratchFolder() + "/Old Tuckly.app";
    backend->makeFolder(item + "/Contents");
    backend->writeFile(item + "/Contents/Info.plist", "old");

    EXPECT_EQ(files.trashItem(item), std::nullopt);
    EXPECT_FALSE(files.fileExists(item));

    const std::optional<PlatformError> missing = files.trashItem(item);
    ASSERT_TRUE(missing.has_value());
    EXPECT_FALSE(missing->localizedDescription.empty());
}

TEST_F(FileManagerContract, MovesAndRemovesAndKnowsAnItemByItsIdentity) {
    FileManager& files = backend->fileManager();
    const std::string scratch = backend->scratchFolder();
    const std::string moving = scratch + "/Tuckly.app.moving";
    backend->makeFolder(moving + "/Contents");
    backend->writeFile(moving + "/Contents/Info.plist", "copy");
    backend->writeFile(scratch + "/other.txt", "other");

    const std::optional<FileIdentity> before = files.fileIdentity(moving);
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(files.fileIdentity(moving), before);
    EXPECT_NE(files.fileIdentity(scratch + "/other.txt"), before);
    EXPECT_EQ(files.fileIdentity(scratch + "/missing"), std::nullopt);

    // A move on one volume keeps the item itself: same identity, contents and all.
    const std::string placed = scratch + "/Tuckly.app";
    EXPECT_EQ(files.moveItem(moving, placed), std::nullopt);
    EXPECT_FALSE(files.fileExists(moving));
    EXPECT_EQ(backend->readFile(placed + "/Contents/Info.plist"), "copy");
    EXPECT_EQ(files.fileIdentity(placed), before);

    // Moving onto an existing item fails and changes neither.
    const std::optional<PlatformError> taken = files.moveItem(scratch + "/other.txt", placed);
    ASSERT_TRUE(taken.has_value());
    EXPECT_FALSE(taken->localizedDescription.empty());
    EXPECT_EQ(backend->readFile(scratch + "/other.txt"), "other");
    EXPECT_EQ(backend->readFile(placed + "/Contents/Info.plist"), "copy");

    // Removing takes a folder with everything in it; removing what is not there is an error.
    EXPECT_EQ(files.removeItem(placed), std::nullopt);
    EXPECT_FALSE(files.fileExists(placed));
    EXPECT_TRUE(files.removeItem(placed).has_value());
    EXPECT_TRUE(files.moveItem(placed, scratch + "/elsewhere").has_value());
}

TEST_F(ProcessLauncherContract, RunsAShellAndReportsItsExitStatus) {
    ProcessLauncher& launcher = backend->processLauncher();
    for (int status : {0, 3, 42}) {
        std::unique_ptr<ChildProcess> child =
            launcher.launch("/bin/sh", {"-c", "exit " + std::to_string(status)}, true);
        ASSERT_NE(child, nullptr) << status;
        EXPECT_EQ(child->waitUntilExit(), status);
    }
}

TEST_F(ProcessLauncherContract, PassesArgumentsAsTheyAre) {
    // Spaces, quotes and shell words arrive untouched: NSTask hands each argument over as one.
    const std::string awkward = "/Users/o'brien smith/Library/Application Support/$HOME \"x\"";
    const std::string out = backend->scratchFolder() + "/argument.txt";
    std::unique_ptr<ChildProcess> child = backend->processLauncher().launch(
        "/bin/sh", {"-c", "printf '%s' \"$1\" > \"$2\"", "sh", awkward, out}, true);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->waitUntilExit(), 0);
    EXPECT_EQ(backend->readFile(out), awkward);
}

TEST_F(ProcessLauncherContract, StartsNothingForAMissingProgram) {
    EXPECT_EQ(backend->processLauncher().launch("/usr/bin/no-such-tool-tuckly", {}, true), nullptr);
}

}  // namespace
}  // namespace tuckly::contract
