#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/files/sim_file_manager.h"
#include "sim/machine.h"
#include "sim/process/scratch_folder.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim_test_desktop.h"

namespace tuckly::sim {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNoPermission =
    "“Tuckly” couldn’t be copied because you don’t have permission to access “Applications”.";

class SandboxFilesTest : public ::testing::Test {
  protected:
    SandboxFilesTest()
        : machine(loop, testing::testDesktop(), disk.path() / "disk"), files(machine.desktop()) {
        fs::create_directories(outside.path() / "secret");
        std::ofstream(outside.path() / "secret" / "file") << "keep me";
    }

    fs::path real(const std::string& path) { return disk.path() / "disk" / path.substr(1); }

    // The folder outside the disk still holds exactly its one folder and file, unchanged.
    bool outsideIntact() {
        std::ifstream in(outside.path() / "secret" / "file");
        std::string text;
        std::getline(in, text);
        const auto entries =
            std::distance(fs::directory_iterator(outside.path()), fs::directory_iterator());
        return text == "keep me" && entries == 1;
    }

    ScratchFolder disk;
    ScratchFolder outside;
    MockRunLoop loop;
    Machine machine;
    SimFileManager files;
};

TEST_F(SandboxFilesTest, TheDiskHasItsStandardFoldersAndTucklysBundle) {
    for (const char* path :
         {"/Applications", "/Users/ann", "/Users/ann/.Trash", "/Users/ann/Library/Preferences",
          "/Applications/Tuckly.app/Contents/Info.plist"})
        EXPECT_TRUE(files.fileExists(path)) << path;
    EXPECT_EQ(files.homeDirectory(), "/Users/ann");
    EXPECT_FALSE(files.fileExists("/Applications/Nothing.app"));
    EXPECT_TRUE(files.fileExists("/Users/ann/../ann/Library")) << "dot-dot that stays inside";
}

TEST_F(SandboxFilesTest, PathsThatLeaveTheDiskAreRefusedAndNothingOutsideIsTouched) {
    fs::create_symlink(outside.path() / "secret", real("/Users/ann/linked"));
    fs::create_symlink("/", real("/Users/ann/rootlink"));
    const std::string escapes[] = {
        "relative/secret",
        "/../" + outside.path().filename().string() + "/secret",
        "/Applications/../../secret",
        "/Users/ann/linked",
        "/Users/ann/linked/file",
        "/Users/ann/rootlink/etc",
    };
    for (const auto& path : escapes) {
        EXPECT_FALSE(files.fileExists(path)) << path;
        EXPECT_TRUE(files.trashItem(path)) << path;
        EXPECT_TRUE(files.copyItem(path, "/Users/ann/copy")) << path;
        EXPECT_TRUE(files.copyItem("/Applications/Tuckly.app", path)) << path;
        EXPECT_FALSE(machine.realPath(path)) << path;
    }
    EXPECT_TRUE(outsideIntact());
    EXPECT_FALSE(fs::exists(real("/Users/ann/copy")));
}

TEST_F(SandboxFilesTest, TrashMovesIntoTheHomeTrashRenamingOnACollision) {
    EXPECT_FALSE(files.trashItem("/Applications/Tuckly.app"));
    machine.desktop().installBundleIfMissing("/Applications/Tuckly.app");
    EXPECT_FALSE(files.trashItem("/Applications/Tuckly.app"));
    EXPECT_FALSE(files.fileExists("/Applications/Tuckly.app"));
    EXPECT_TRUE(files.fileExists("/Users/ann/.Trash/Tuckly.app/Contents/Info.plist"));
    EXPECT_TRUE(files.fileExists("/Users/ann/.Trash/Tuckly 2.app/Contents/Info.plist"));
}

TEST_F(SandboxFilesTest, TrashFailsForAMissingItemOrWhenSwitchedToFail) {
    auto missing = files.trashItem("/Applications/Nothing.app");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->localizedDescription, "The file “Nothing” doesn’t exist.");

    FaultConfig faults;
    faults.trashFails = true;
    machine.setFaults(faults);
    auto refused = files.trashItem("/Applications/Tuckly.app");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->localizedDescription,
              "“Tuckly” couldn’t be moved to the Trash because you don’t have permission to "
              "access it.");
    EXPECT_TRUE(files.fileExists("/Applications/Tuckly.app"));
}

TEST_F(SandboxFilesTest, CopyIsRecursiveAndLeavesTheSourceInPlace) {
    machine.desktop().installBundleIfMissing("/Users/ann/Downloads/Tuckly.app");
    fs::create_symlink("MacOS/Tuckly", real("/Users/ann/Downloads/Tuckly.app/Contents/Link"));
    fs::remove_all(real("/Applications/Tuckly.app"));

    EXPECT_FALSE(files.copyItem("/Users/ann/Downloads/Tuckly.app", "/Applications/Tuckly.app"));
    EXPECT_TRUE(files.fileExists("/Users/ann/Downloads/Tuckly.app/Contents/Info.plist"));
    EXPECT_TRUE(files.fileExists("/Applications/Tuckly.app/Contents/MacOS/Tuckly"));
    EXPECT_TRUE(fs::is_symlink(real("/Applications/Tuckly.app/Contents/Link")))
        << "links are copied as links";
}

TEST_F(SandboxFilesTest, CopyFailuresReadAsThePlatformWritesThem) {
    machine.desktop().installBundleIfMissing("/Users/ann/Downloads/Tuckly.app");
    const std::string from = "/Users/ann/Downloads/Tuckly.app";

    auto exists = files.copyItem(from, "/Applications/Tuckly.app");
    ASSERT_TRUE(exists);
    EXPECT_EQ(exists->localizedDescription,
              "“Tuckly” couldn’t be copied to “Applications” because an item with the same name "
              "already exists.");

    auto noSource = files.copyItem("/Users/ann/Downloads/Gone.app", "/Applications/Gone.app");
    ASSERT_TRUE(noSource);
    EXPECT_EQ(noSource->localizedDescription,
              "The file “Gone” couldn’t be opened because there is no such file.");

    auto noFolder = files.copyItem(from, "/Volumes/Disk/Tuckly.app");
    ASSERT_TRUE(noFolder);
    EXPECT_EQ(noFolder->localizedDescription, "The folder “Disk” doesn’t exist.");

    fs::remove_all(real("/Applications/Tuckly.app"));
    fs::permissions(real("/Applications"),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    auto readOnly = files.copyItem(from, "/Applications/Tuckly.app");
    ASSERT_TRUE(readOnly);
    EXPECT_EQ(readOnly->localizedDescription, kNoPermission);
    EXPECT_FALSE(files.fileExists("/Applications/Tuckly.app"));

    fs::permissions(real("/Applications"), fs::perms::owner_write, fs::perm_options::add);
    FaultConfig faults;
    faults.copyFails = true;
    machine.setFaults(faults);
    auto switched = files.copyItem(from, "/Applications/Tuckly.app");
    ASSERT_TRUE(switched);
    EXPECT_EQ(switched->localizedDescription, kNoPermission);
    EXPECT_FALSE(files.fileExists("/Applications/Tuckly.app"));
}

TEST(Sandbox, NormalizesAbsolutePathsAndRejectsClimbingAboveTheRoot) {
    EXPECT_EQ(normalizedAbsolutePath("/a/./b/../c/"), "/a/c");
    EXPECT_EQ(normalizedAbsolutePath("//a//b"), "/a/b");
    EXPECT_EQ(normalizedAbsolutePath("/a/.."), "/");
    EXPECT_FALSE(normalizedAbsolutePath("/.."));
    EXPECT_FALSE(normalizedAbsolutePath("a/b"));
    EXPECT_FALSE(normalizedAbsolutePath(""));
    EXPECT_FALSE(normalizedAbsolutePath(std::string("/a\0b", 4)));
}

}  // namespace
}  // namespace tuckly::sim
