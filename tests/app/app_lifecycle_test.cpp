// The life of the app: the process entry, the launch sequence, start and quit.

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "app/entry.h"
#include "app/sim_app_fixture.h"

namespace tuckly {
namespace {

using test::kAlpha;
using test::kBeta;
using test::kHelper;
using test::kTucklyID;
using test::kWifi;

class AppLifecycleTest : public test::SimAppTest {
  protected:
    const ModeTable kModes{{kAlpha, ItemMode::always}, {kBeta, ItemMode::toggled}};

    // Every other app's items and every system item.
    bool everythingOnBar() {
        for (const char* key : {kAlpha, kBeta, kHelper, kWifi, "system-item:battery"})
            if (!isOnBar(key))
                return false;
        return true;
    }
};

TEST_F(AppLifecycleTest, ControllerIsBuiltWithItsToggleAndStartedAtLaunch) {
    boot(kModes, /*hideOnLaunch=*/true);
    auto& status = launch();
    EXPECT_TRUE(machine().toggle());
    EXPECT_EQ(status.ownBundleID(), kTucklyID);
    EXPECT_TRUE(status.restriction().isAvailable());
    EXPECT_EQ(machine().desktop().screenCaptureRequests(), 0) << "the permission is there";

    loop().advance(seconds(1));
    EXPECT_TRUE(status.isHidden()) << "start ran the launch policy";
}

TEST_F(AppLifecycleTest, BundleWithoutIdentifierHasAnEmptyOwnIdentifier) {
    auto config = test::testDesktop();
    config.bundleID = std::nullopt;
    boot(config);
    EXPECT_EQ(launch().ownBundleID(), "");
}

TEST_F(AppLifecycleTest, MissingScreenRecordingPermissionIsRequestedOnceAtStart) {
    auto config = test::testDesktop();
    config.permissions.screenRecording = false;
    boot(kModes, false, config);
    launch();
    loop().advance(seconds(5));
    EXPECT_EQ(machine().desktop().screenCaptureRequests(), 1);
}

TEST_F(AppLifecycleTest, OutsideApplicationsStartOffersTheMoveAndHidesNothing) {
    auto config = test::testDesktop();
    config.bundlePath = "/Users/ann/Downloads/Tuckly.app";
    config.permissions.screenRecording = false;
    boot(kModes, /*hideOnLaunch=*/true, config);
    auto& status = launch();

    loop().advance(seconds(0.55));
    EXPECT_TRUE(machine().alerts().empty());
    machine().answerAlert("Not Now");
    loop().advance(seconds(0.1));
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"Move Tuckly to the Applications folder"});

    loop().advance(seconds(5));
    EXPECT_FALSE(status.isHidden());
    EXPECT_FALSE(machine().restriction().active);
    EXPECT_TRUE(everythingOnBar());
    EXPECT_TRUE(isOnBar(kTucklyID));
    EXPECT_EQ(machine().desktop().screenCaptureRequests(), 0) << "start ended at its first step";
    EXPECT_EQ(machine().alerts().size(), 1u);
}

TEST_F(AppLifecycleTest, UnavailableFrameworkEndsStartQuietly) {
    auto config = test::testDesktop();
    config.faults.restriction = sim::RestrictionAvailability::missingLibrary;
    config.permissions.screenRecording = false;
    boot(kModes, /*hideOnLaunch=*/true, config);
    auto& status = launch();

    loop().advance(seconds(5));
    EXPECT_FALSE(status.isHidden());
    EXPECT_TRUE(machine().alerts().empty());
    EXPECT_EQ(machine().desktop().screenCaptureRequests(), 0);
    EXPECT_TRUE(everythingOnBar());
}

TEST_F(AppLifecycleTest, QuittingWhileHiddenBringsEverythingBack) {
    boot(kModes, /*hideOnLaunch=*/true);
    launch();
    loop().advance(seconds(1));
    ASSERT_FALSE(isOnBar(kBeta));

    quit();
    EXPECT_TRUE(machine().app()->isTerminated());
    EXPECT_FALSE(machine().restriction().active);
    EXPECT_TRUE(everythingOnBar());
}

// On macOS the process ends inside terminate, right after applicationWillTerminate: nothing
// after the application's run ever executes. The simulated process ends at that moment too,
// so whatever the app left for later (its run returning, destructors) can no longer be seen.
TEST_F(AppLifecycleTest, TheAppsWholeEndHappensInsideApplicationWillTerminate) {
    boot(kModes, /*hideOnLaunch=*/true);
    launch();
    loop().advance(seconds(1));
    ASSERT_FALSE(isOnBar(kBeta));
    controller().onShowSettings();
    ASSERT_FALSE(machine().desktop().shownWindows().frontToBack().empty());

    quit();
    // The process has exited: what it had not given back, the system took.
    EXPECT_FALSE(machine().restriction().active);
    EXPECT_TRUE(everythingOnBar());
    EXPECT_FALSE(isOnBar(kTucklyID)) << "its status item went with the process";
    EXPECT_TRUE(machine().desktop().shownWindows().frontToBack().empty());
    for (const auto& line : machine().log())
        EXPECT_EQ(line.message.find("left by terminated process"), std::string::npos)
            << "the app gave back the restriction itself: " << line.message;
    const auto barAtExit = barKeys();
    const auto logAtExit = machine().log();

    endApp();  // what the simulator runs after that: nothing anyone can see changes
    EXPECT_EQ(barKeys(), barAtExit);
    EXPECT_EQ(machine().log(), logAtExit);
}

TEST_F(AppLifecycleTest, ClosingTheLastWindowDoesNotQuit) {
    boot();
    AppDelegate delegate(platform());
    EXPECT_FALSE(delegate.applicationShouldTerminateAfterLastWindowClosed());
}

TEST_F(AppLifecycleTest, TerminatingBeforeLaunchFinishedIsHarmless) {
    boot();
    AppDelegate delegate(platform());
    delegate.applicationWillTerminate();
    EXPECT_FALSE(delegate.status());
}

// The whole life through the process entry: the application's run loop delivers the launch,
// the user's clicks (fed whenever the app is idle) and the quit.
TEST_F(AppLifecycleTest, ApplicationMainRunsFromLaunchToQuit) {
    boot(kModes, /*hideOnLaunch=*/false);
    std::deque<std::function<void()>> user{
        [&] { click(); },
        [&] { loop().advance(seconds(0.1)); },
        [&] {
            EXPECT_EQ(machine().toggle()->button->image->name, "ellipsis.rectangle");
            EXPECT_FALSE(isOnBar(kAlpha));
            EXPECT_FALSE(isOnBar(kBeta));
            EXPECT_TRUE(isOnBar(kTucklyID));
        },
        [&] {
            ASSERT_FALSE(machine().chooseMenuItem("Quit Tuckly"));
            click(sim::MouseButton::left, modifier_flag::control);
        },
    };
    loop().setIdleHandler([&] {
        if (user.empty())
            return false;
        auto step = std::move(user.front());
        user.pop_front();
        step();
        return true;
    });

    EXPECT_EQ(applicationMain(platform()), 0);
    loop().setIdleHandler({});
    EXPECT_TRUE(user.empty());
    EXPECT_TRUE(machine().app()->isTerminated());
    EXPECT_TRUE(everythingOnBar());
}

}  // namespace
}  // namespace tuckly
