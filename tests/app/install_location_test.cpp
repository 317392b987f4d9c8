#include "app/install_location.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/sim_app_fixture.h"

namespace tuckly {
namespace {

using Buttons = std::vector<std::string>;

struct FolderCase {
    const char* bundlePath;
    bool inPlace;
};

class FolderTest : public testing::TestWithParam<FolderCase> {};

class FixedBundle final : public Bundle {
  public:
    explicit FixedBundle(std::string path) : path_(std::move(path)) {}
    std::string bundlePath() const override { return path_; }
    std::optional<std::string> bundleIdentifier() const override { return std::nullopt; }

  private:
    std::string path_;
};

TEST_P(FolderTest, BundleIsInPlaceOnlyDirectlyInApplications) {
    EXPECT_EQ(isInApplicationsFolder(FixedBundle(GetParam().bundlePath)), GetParam().inPlace);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FolderTest,
    testing::Values(FolderCase{"/Applications/Tuckly.app", true},
                    FolderCase{"/Applications/Other Name.app", true},
                    FolderCase{"/Applications/Utilities/Tuckly.app", false},
                    FolderCase{"/applications/Tuckly.app", false},
                    FolderCase{"/Users/ann/Applications/Tuckly.app", false},
                    FolderCase{"/Users/ann/Downloads/Tuckly.app", false},
                    FolderCase{"/Volumes/Tuckly/Tuckly.app", false},
                    FolderCase{"/Applications/../Applications/Tuckly.app", false},
                    FolderCase{"/Tuckly.app", false}, FolderCase{"/Applications", false},
                    FolderCase{"", false}));

TEST(DeletingLastPathComponent, FollowsThePlatformsRule) {
    EXPECT_EQ(deletingLastPathComponent("/Applications/Tuckly.app"), "/Applications");
    EXPECT_EQ(deletingLastPathComponent("/Applications/Tuckly.app/"), "/Applications");
    EXPECT_EQ(deletingLastPathComponent("/Tuckly.app"), "/");
    EXPECT_EQ(deletingLastPathComponent("/"), "/");
    EXPECT_EQ(deletingLastPathComponent("Tuckly.app"), "");
}

class MovePromptTest : public test::SimAppTest {
  protected:
    static constexpr const char* kDownloaded = "/Users/ann/Downloads/Tuckly.app";

    void SetUp() override {
        auto config = test::testDesktop();
        config.bundlePath = kDownloaded;
        boot(config);
    }

    bool exists(const std::string& path) {
        const auto real = machine().realPath(path);
        return real && std::filesystem::exists(*real);
    }
    // Marks a bundle so a copy can be told from the original.
    void mark(const std::string& bundle, const std::string& text) {
        std::ofstream(*machine().realPath(bundle + "/Contents/marker")) << text;
    }
    std::string marker(const std::string& bundle) {
        std::ifstream in(*machine().realPath(bundle + "/Contents/marker"));
        std::string text;
        std::getline(in, text);
        return text;
    }
    bool trashHolds(const std::string& marked) {
        const auto trash = *machine().realPath("/Users/ann/.Trash");
        for (const auto& entry : std::filesystem::directory_iterator(trash)) {
            std::ifstream in(entry.path() / "Contents" / "marker");
            std::string text;
            if (std::getline(in, text) && text == marked)
                return true;
        }
        return false;
    }
    void setFault(auto change) {
        auto faults = machine().faults();
        change(faults);
        machine().setFaults(faults);
    }
};

TEST_F(MovePromptTest, AsksWithItsTextsAndNotNowChangesNothing) {
    machine().answerAlert("Not Now");
    offerMoveToApplications(platform());
    loop().runUntilIdle();

    ASSERT_EQ(machine().alerts().size(), 1u);
    const auto& alert = machine().alerts()[0].alert;
    EXPECT_EQ(alert.messageText, "Move Tuckly to the Applications folder");
    EXPECT_EQ(alert.informativeText,
              "macOS hides menu bar items only for apps in the Applications folder. Without it, "
              "Tuckly cannot hide anything, and its own button would disappear.");
    EXPECT_EQ(alert.buttons, (Buttons{"Move and Relaunch", "Not Now"}));
    EXPECT_EQ(machine().desktop().activations().size(), 1u);

    EXPECT_FALSE(exists("/Applications/Tuckly.app"));
    EXPECT_FALSE(machine().takePendingRelaunch());
    EXPECT_FALSE(machine().app()->isTerminated());
}

TEST_F(MovePromptTest, MoveCopiesTheBundleRelaunchesTheCopyAndQuits) {
    mark(kDownloaded, "downloaded");
    machine().answerAlert("Move and Relaunch");
    offerMoveToApplications(platform());
    loop().runUntilIdle();
    settle();

    EXPECT_EQ(marker("/Applications/Tuckly.app"), "downloaded");
    EXPECT_EQ(marker(kDownloaded), "downloaded") << "the original stays where it was";
    EXPECT_EQ(machine().takePendingRelaunch(), "/Applications/Tuckly.app");
    const auto requests = machine().desktop().openRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].createsNewApplicationInstance);
    EXPECT_TRUE(machine().app()->isTerminated());
    EXPECT_EQ(machine().alerts().size(), 1u);
}

TEST_F(MovePromptTest, AnOlderCopyGoesToTheTrashFirst) {
    mark(kDownloaded, "new");
    machine().desktop().installBundleIfMissing("/Applications/Tuckly.app");
    mark("/Applications/Tuckly.app", "old");

    machine().answerAlert("Move and Relaunch");
    offerMoveToApplications(platform());
    settle();

    EXPECT_EQ(marker("/Applications/Tuckly.app"), "new");
    EXPECT_TRUE(trashHolds("old"));
    EXPECT_TRUE(machine().app()->isTerminated());
}

TEST_F(MovePromptTest, TrashFailureIsReportedAndNothingIsCopied) {
    machine().desktop().installBundleIfMissing("/Applications/Tuckly.app");
    mark("/Applications/Tuckly.app", "old");
    setFault([](sim::FaultConfig& f) { f.trashFails = true; });

    machine().answerAlert("Move and Relaunch");
    offerMoveToApplications(platform());
    settle();

    ASSERT_EQ(machine().alerts().size(), 2u);
    const auto& error = machine().alerts()[1];
    EXPECT_EQ(error.alert.messageText, "Couldn't move the app");
    EXPECT_FALSE(error.alert.informativeText.empty()) << "the error's description";
    EXPECT_EQ(error.buttons, Buttons{"OK"}) << "the platform's single default button";
    EXPECT_EQ(marker("/Applications/Tuckly.app"), "old");
    EXPECT_FALSE(exists(kMoveStagingPath)) << "the new copy made beside it is taken back";
    EXPECT_FALSE(machine().takePendingRelaunch());
    EXPECT_FALSE(machine().app()->isTerminated());
}

// The new copy is made before the older one goes, so a failed copy loses nothing.
TEST_F(MovePromptTest, CopyFailureIsReportedAndTheOlderCopyStays) {
    machine().desktop().installBundleIfMissing("/Applications/Tuckly.app");
    mark("/Applications/Tuckly.app", "old");
    setFault([](sim::FaultConfig& f) { f.copyFails = true; });

    machine().answerAlert("Move and Relaunch");
    offerMoveToApplications(platform());
    settle();

    EXPECT_EQ(alertMessages(),
              (Buttons{"Move Tuckly to the Applications folder", "Couldn't move the app"}));
    EXPECT_EQ(marker("/Applications/Tuckly.app"), "old");
    EXPECT_FALSE(trashHolds("old"));
    EXPECT_FALSE(machine().takePendingRelaunch());
    EXPECT_FALSE(machine().app()->isTerminated());
    EXPECT_EQ(machine().desktop().activations().size(), 2u) << "each alert brings the app forward";
}

// The older copy is in the Trash when the new one cannot take its place: the new copy is taken
// back and the alert says where the older one went.
TEST_F(MovePromptTest, AFailedRenameAfterTheTrashTakesTheCopyBackAndSaysWhereTheOldOneIs) {
    mark(kDownloaded, "new");
    machine().desktop().installBundleIfMissing("/Applications/Tuckly.app");
    mark("/Applications/Tuckly.app", "old");
    setFault([](sim::FaultConfig& f) { f.renameFails = true; });

    machine().answerAlert("Move and Relaunch");
    offerMoveToApplications(platform());
    settle();

    ASSERT_EQ(machine().alerts().size(), 2u);
    const auto& error = machine().alerts()[1].alert;
    EXPECT_EQ(error.messageText, "Couldn't move the app");
    EXPECT_NE(error.informativeText.find("couldn’t be moved"), std::string::npos)
        << "the error's description first";
    EXPECT_TRUE(error.informativeText.ends_with(
        "\n\nThe copy of Tuckly that was in the Applications folder is in the Trash."));
    EXPECT_TRUE(trashHolds("old"));
    EXPECT_FALSE(exists(kMoveStagingPath));
    EXPECT_FALSE(exists("/Applications/Tuckly.app"));
    EXPECT_EQ(marker(kDownloaded), "new");
    EXPECT_FALSE(machine().takePendingRelaunch());
    EXPECT_FALSE(machine().app()->isTerminated());
}

TEST_F(MovePromptTest, AFailedRenameWithNoOlderCopyOnlyReportsTheError) {
    setFault([](sim::FaultConfig& f) { f.renameFails = true; });

    machine().answerAlert("Move and Relaunch");
    offerMoveToApplications(platform());
    settle();

    ASSERT_EQ(machine().alerts().size(), 2u);
    EXPECT_EQ(machine().alerts()[1].alert.informativeText.find("Trash"), std::string::npos);
    EXPECT_FALSE(exists(kMoveStagingPath));
    EXPECT_FALSE(machine().app()->isTerminated());
}

}  // namespace
}  // namespace tuckly
