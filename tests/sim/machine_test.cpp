// The simulated Mac as a whole: the Tuckly process's life, relaunches, the other apps and the
// smaller services every process gets.

#include "sim/machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "menubar/item_model.h"
#include "sim/ports/sim_images.h"
#include "sim/process/scratch_folder.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim/runloop/real_run_loop.h"
#include "sim_test_desktop.h"

namespace tuckly::sim {
namespace {

using testing::kTucklyID;

// Runs a whole simulated Mac and checks what the Tuckly process and the other apps can observe of
// it. The tests launch Tuckly, use the services on its platform object, and compare the answers
// with the state of the machine's desktop, which outlives a single process. Time stands still on
// the mock loop until a test advances it, and asynchronous answers arrive only when the loop is
// drained, so the order of those calls is part of most checks. Tests that need another
// configuration, several machines over one folder, or real threads build their own machine instead
// of using this fixture.
class MachineTest : public ::testing::Test {
  protected:
    MachineTest() : machine(loop, testing::testDesktop(), folder.path()) {}

    std::vector<std::string> runningNames() {
        std::vector<std::string> names;
        for (const auto& app : machine.desktop().apps().apps())
            names.push_back(app.config.name);
        return names;
    }

    // The order of these members counts: the machine is built from the loop and the folder's path
    // and must be destroyed before them.
    ScratchFolder folder;
    MockRunLoop loop;
    Machine machine;
};

// Keeps the callbacks in the order they came, so a test can compare the whole sequence at once.
// The application is given its address, so it has to stay alive while the application may still
// call it.
class RecordingDelegate final : public ApplicationDelegate {
  public:
    void applicationDidFinishLaunching() override { calls.push_back("didFinishLaunching"); }
    void applicationWillTerminate() override { calls.push_back("willTerminate"); }
    bool applicationShouldTerminateAfterLastWindowClosed() override { return false; }
    std::vector<std::string> calls;
};

TEST_F(MachineTest, TucklyIsARunningApplicationOnlyWhileItsProcessLives) {
    AppProcess& app = machine.launchApp();
    EXPECT_EQ(app.pid(), 500);
    EXPECT_EQ(app.platform().bundle.bundlePath(), "/Applications/Tuckly.app");
    EXPECT_EQ(app.platform().bundle.bundleIdentifier(), kTucklyID);
    // A machine holds one Tuckly process at a time; a second launch is refused until endApp has
    // been called.
    EXPECT_THROW(machine.launchApp(), std::logic_error);

    auto tuckly = app.platform().workspace.runningApplicationsWithBundleIdentifier(kTucklyID);
    ASSERT_EQ(tuckly.size(), 1u);
    EXPECT_EQ(tuckly[0].pid, 500);
    EXPECT_EQ(tuckly[0].bundlePath, "/Applications/Tuckly.app");
    EXPECT_EQ(tuckly[0].executablePath, "/Applications/Tuckly.app/Contents/MacOS/Tuckly");
    EXPECT_EQ(runningNames().back(), "Tuckly") << "listed in launch order, newest last";

    int ranAfterEnd = 0;
    // Due after one second, while the clock is moved two seconds on after the process has ended.
    // The work would have run if it were not tied to the process.
    app.dispatch().postMainAfter(seconds(1), [&] { ++ranAfterEnd; });
    machine.endApp();
    loop.advance(seconds(2));
    EXPECT_EQ(ranAfterEnd, 0) << "nothing of an ended process runs";
    EXPECT_FALSE(machine.isAppRunning());
    const auto names = runningNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Tuckly"), 0);

    AppProcess& again = machine.launchApp();
    EXPECT_NE(again.pid(), 500) << "a new process, a new pid";
    // The ended process also gives up its entry in the list of apps, so its pid no longer counts
    // as taken.
    EXPECT_FALSE(machine.desktop().apps().isPidInUse(500));
}

// NSTask's waitUntilExit runs the calling thread's run loop in the default mode until the
// child has exited: a timer that a modal loop held back, and main-queue work, run inside the
// wait even for a tool that finishes at once; work due later does not.
TEST_F(MachineTest, AWaitForAToolRunsTheWorkThatIsDueInTheDefaultMode) {
    AppProcess& app = machine.launchApp();
    std::vector<std::string> ran;
    loop.runUntilIdle();
    // The body is posted as main-queue work so that it runs inside the loop, as an event handler
    // would, and the two waits below are nested in it.
    loop.postMain(loop.now(), MainWork::event, [&] {
        // An alert is open: its modal loop holds the default-mode timer back.
        loop.postMain(loop.now(), MainWork::timer, [&] { ran.push_back("timer"); });
        // Due one second ahead. The wait for the tool does not move the clock forward that far, so
        // this runs only after the final advance.
        loop.postMain(loop.now() + seconds(1), MainWork::event, [&] { ran.push_back("later"); });
        bool answered = false;
        loop.postMain(loop.now(), MainWork::event, [&] {
            ran.push_back("alert answered");
            answered = true;
        });
        // The nested loop ends once the alert's own event has set the flag. The timer is due at
        // the same moment but stays queued, because this mode does not deliver timers.
        loop.runUntil(LoopMode::modalPanel, [&] { return answered; });
        ASSERT_EQ(ran, std::vector<std::string>{"alert answered"}) << "held by the modal loop";

        auto child = app.platform().processLauncher.launch(
            SandboxedProcessLauncher::kTccutil, {"reset", "Accessibility", kTucklyID}, true);
        ASSERT_TRUE(child);
        ran.push_back("wait");
        // The wait drains default-mode work before it returns, so the held timer lands between
        // "wait" and "exited".
        EXPECT_EQ(child->waitUntilExit(), 0);
        ran.push_back("exited");
    });
    loop.runUntilIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"alert answered", "wait", "timer", "exited"}));
    loop.advance(seconds(2));
    EXPECT_EQ(ran.back(), "later");
}

TEST_F(MachineTest, RunDeliversWorkUntilTerminateAfterAskingTheDelegate) {
    AppProcess& app = machine.launchApp();
    RecordingDelegate delegate;
    Application& application = app.platform().application;
    application.setDelegate(&delegate);
    int late = 0;
    app.dispatch().postMainAfter(seconds(1), [&] { application.terminate(); });
    app.dispatch().postMainAfter(seconds(2), [&] { ++late; });
    // The mock clock does not move by itself, so without this the loop would run out of due work
    // before the first second. Two idle steps of half a second reach the call to terminate.
    loop.setIdleHandler([&] {
        loop.advance(seconds(0.5));
        return true;
    });
    application.run();
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"didFinishLaunching", "willTerminate"}));
    EXPECT_TRUE(app.isTerminated());
    loop.setIdleHandler(nullptr);
    // The clock passes the two-second mark, where the second piece of work would have been due.
    loop.advance(seconds(5));
    EXPECT_EQ(late, 0) << "a terminated process runs nothing more";
    application.terminate();
    EXPECT_EQ(delegate.calls.size(), 2u) << "terminate runs once";

    application.activateIgnoringOtherApps();
    EXPECT_EQ(machine.desktop().activations().size(), 1u);
}

TEST_F(MachineTest, OpeningANewInstanceRecordsAPendingRelaunchAnsweredFromBackground) {
    AppProcess& app = machine.launchApp();
    machine.desktop().installBundleIfMissing("/Users/ann/Downloads/Tuckly.app");
    struct Reply {
        bool opened = false;
        // Starts as true so that the background check below can pass only if the callback really
        // ran and changed it.
        bool onMain = true;
        int calls = 0;
    };
    auto open = [&](const std::string& path, bool newInstance) {
        // Shared between this function and the callback, so the result stays valid however late
        // the answer comes.
        auto reply = std::make_shared<Reply>();
        app.platform().workspace.openApplication(path, newInstance, [this, reply](bool opened) {
            reply->opened = opened;
            reply->onMain = loop.isMainThread();
            ++reply->calls;
        });
        EXPECT_EQ(reply->calls, 0) << "answers asynchronously";
        loop.runUntilIdle();
        return *reply;
    };

    Reply missing = open("/Applications/Nothing.app", true);
    EXPECT_EQ(missing.calls, 1);
    EXPECT_FALSE(missing.opened);
    EXPECT_FALSE(machine.takePendingRelaunch());

    Reply activateOnly = open("/Applications/Tuckly.app", false);
    EXPECT_TRUE(activateOnly.opened);
    // Opening without a new instance succeeds but leaves nothing for the owner to start; only the
    // request with newInstance set does.
    EXPECT_FALSE(machine.takePendingRelaunch());

    Reply relaunch = open("/Applications/Tuckly.app", true);
    EXPECT_TRUE(relaunch.opened);
    EXPECT_FALSE(relaunch.onMain);
    auto pending = machine.takePendingRelaunch();
    EXPECT_EQ(pending, "/Applications/Tuckly.app");
    EXPECT_FALSE(machine.takePendingRelaunch()) << "taken once";
    // Requests are counted whether or not they succeed: the missing app, the activation and the
    // relaunch make three.
    EXPECT_EQ(machine.desktop().openRequests().size(), 3u);

    // The owner starts the new instance once the old one has ended.
    machine.endApp();
    // The path must be set before the launch, since the new process takes its bundle from it.
    machine.setBundlePath(*pending);
    EXPECT_EQ(machine.launchApp().platform().bundle.bundlePath(), "/Applications/Tuckly.app");
}

TEST_F(MachineTest, LaunchingFromElsewhereCreatesTheBundleThere) {
    // Set before the launch, which creates the bundle's files at this path when they are not there
    // yet.
    machine.setBundlePath("/Users/ann/Downloads/Tuckly.app");
    AppProcess& app = machine.launchApp();
    EXPECT_TRUE(app.platform().fileManager.fileExists(
        "/Users/ann/Downloads/Tuckly.app/Contents/Info.plist"));
    EXPECT_EQ(
        app.platform().workspace.runningApplicationsWithBundleIdentifier(kTucklyID)[0].bundlePath,
        "/Users/ann/Downloads/Tuckly.app");
}

TEST_F(MachineTest, ObserversHearOfLaunchesAndQuitsLaterAndOffTheMainThread) {
    AppProcess& app = machine.launchApp();
    int changes = 0;
    // Starts on the wrong value, so the check for a background thread fails if the observer is not
    // called.
    bool onMain = true;
    auto token = app.platform().workspace.observeRunningApplications([&] {
        ++changes;
        onMain = loop.isMainThread();
    });

    // The launch and quit calls return an error, so false means success here.
    EXPECT_FALSE(machine.launchOtherApp(testing::testApp(
        600, "com.maker.delta", "Delta", "/Applications/Delta.app/Contents/MacOS/Delta", {14})));
    EXPECT_EQ(changes, 0);
    loop.runUntilIdle();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(onMain);
    EXPECT_EQ(machine.menuBarItems().front().key, "com.maker.delta") << "the newest app leftmost";

    // Pid 600 is taken by Delta, so this launch is refused. Together with the two refused quits
    // that follow, it must not notify anyone: the count moves from 1 to 2 for the one real quit.
    EXPECT_TRUE(machine.launchOtherApp(testing::testApp(600, "x", "X", std::nullopt, {})));
    EXPECT_TRUE(machine.quitOtherApp(999));
    EXPECT_TRUE(machine.quitOtherApp(app.pid())) << "Tuckly quits through its own path";
    EXPECT_FALSE(machine.quitOtherApp(600));
    loop.runUntilIdle();
    EXPECT_EQ(changes, 2);

    token.reset();
    machine.quitOtherApp(401);
    loop.runUntilIdle();
    EXPECT_EQ(changes, 2) << "an ended observation hears nothing more";
}

TEST_F(MachineTest, AnObservationKeptPastTheEndOfItsProcessHearsNothing) {
    int changes = 0;
    auto token =
        machine.launchApp().platform().workspace.observeRunningApplications([&] { ++changes; });
    // The token is still held when the process ends. The quit that follows is a real change, so
    // silence shows that the observation ended with its process.
    machine.endApp();
    EXPECT_FALSE(machine.quitOtherApp(401));
    loop.runUntilIdle();
    EXPECT_EQ(changes, 0);
    token.reset();
}

TEST_F(MachineTest, RunningApplicationsDescribeEachProcess) {
    AppProcess& app = machine.launchApp();
    auto apps = app.platform().workspace.runningApplications();
    auto find = [&](pid_t pid) {
        return *std::find_if(apps.begin(), apps.end(),
                             [&](const RunningApplication& a) { return a.pid == pid; });
    };
    // A process without a bundle has neither identifier nor bundle path, and is described by its
    // executable and name alone.
    const RunningApplication bare = find(404);
    EXPECT_FALSE(bare.bundleIdentifier);
    EXPECT_FALSE(bare.bundlePath);
    EXPECT_EQ(bare.executablePath, "/usr/local/bin/bare");
    EXPECT_EQ(bare.localizedName, "bare");
    const RunningApplication gamma = find(403);
    EXPECT_EQ(gamma.bundlePath, "/Users/ann/Applications/Gamma.app");
    EXPECT_EQ(gamma.activationPolicy, ActivationPolicy::accessory);
    EXPECT_FALSE(gamma.isTerminated);
    ASSERT_TRUE(gamma.icon);
    EXPECT_EQ(gamma.icon->name, "com.maker.gamma");
}

TEST_F(MachineTest, RecycleMovesIntoTheTrashInTheBackgroundOrFailsAsAWhole) {
    AppProcess& app = machine.launchApp();
    // The second path to be recycled has to exist, because the test later looks for it in the
    // Trash.
    machine.desktop().sandbox().createFolder("/Users/ann/Library/Caches/com.quillmoor.tuckly");
    std::vector<std::optional<PlatformError>> results;
    auto recycle = [&](std::vector<std::string> paths) {
        app.platform().workspace.recycle(
            paths, [&](std::optional<PlatformError> error) { results.push_back(error); });
        // Nothing may have arrived before the loop runs. This relies on the list being cleared at
        // the end of each call, so that every call starts from zero.
        EXPECT_EQ(results.size(), 0u);
        loop.runUntilIdle();
        EXPECT_EQ(results.size(), 1u);
        auto result = results.front();
        results.clear();
        return result;
    };

    FaultConfig faults;
    faults.recycleFails = true;
    machine.setFaults(faults);
    // The callback hands over an optional error, so true means the recycling failed. The app must
    // then still be in its place.
    EXPECT_TRUE(recycle({"/Applications/Tuckly.app"}));
    EXPECT_TRUE(app.platform().fileManager.fileExists("/Applications/Tuckly.app"));

    // A default FaultConfig replaces the earlier one as a whole, which switches the failure off
    // again.
    machine.setFaults(FaultConfig{});
    EXPECT_FALSE(
        recycle({"/Applications/Tuckly.app", "/Users/ann/Library/Caches/com.quillmoor.tuckly"}));
    auto& files = app.platform().fileManager;
    EXPECT_FALSE(files.fileExists("/Applications/Tuckly.app"));
    // Items land directly in the Trash under their last path component, wherever they came from.
    EXPECT_TRUE(files.fileExists("/Users/ann/.Trash/Tuckly.app"));
    EXPECT_TRUE(files.fileExists("/Users/ann/.Trash/com.quillmoor.tuckly"));
}

TEST_F(MachineTest, TheToggleSitsAtThePositionStoredInTucklysDefaults) {
    AppProcess& app = machine.launchApp();
    auto toggle = app.platform().statusBar.statusItemWithLength(StatusBar::kSquareItemLength);
    EXPECT_EQ(machine.menuBarItems().front().key, kTucklyID) << "leftmost without a position";

    app.platform().userDefaults.setInteger(130, "NSStatusItem Preferred Position Tuckly.toggle");
    EXPECT_EQ(machine.menuBarItems().front().key, kTucklyID)
        << "the position belongs to the autosave name, not set yet";
    // Naming the item is what connects it with the number stored above; from then on the stored
    // position decides its place.
    toggle->setAutosaveName("Tuckly.toggle");
    const auto items = machine.menuBarItems();
    // Guards the subtraction below, which would wrap around for fewer than three items.
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[items.size() - 3].key, kTucklyID) << "left of Wi-Fi (100..130) and the clock";
    // The position is a distance from the right end of the bar. The toggle's right edge is at 846
    // + 24 = 870, and the 130 points taken by Wi-Fi and the clock bring that to 1000.
    EXPECT_EQ(items[items.size() - 3].frame, (Rect{846, 0, 24, 24}));
}

TEST_F(MachineTest, NotificationsReachObserversSynchronouslyAndRemovalDuringAPostHolds) {
    AppProcess& app = machine.launchApp();
    NotificationCenter& center = app.platform().notificationCenter;
    std::vector<std::string> heard;
    // Declared before the first observer because its callback captures this pointer by reference;
    // it is filled in further down.
    std::unique_ptr<ObservationToken> second;
    auto first = center.addObserver("TucklySettingsDidChange", [&](const void* object) {
        heard.push_back(object == &machine ? "first with object" : "first");
        // The second observer never hears anything, although it was registered when the post
        // began. On the next post the pointer is already empty and the reset does nothing.
        second.reset();  // removes the next observer while the post is under way
    });
    second = center.addObserver("TucklySettingsDidChange",
                                [&](const void*) { heard.push_back("second"); });
    auto other = center.addObserver("Other", [&](const void*) { heard.push_back("other"); });
    std::unique_ptr<ObservationToken> self;
    self = center.addObserver("TucklySettingsDidChange", [&](const void*) {
        heard.push_back("self");
        self.reset();  // removes itself
    });

    // Observers are called in the order they were added, before post returns, so no draining of
    // the loop is needed. The first one removes the second, "Other" listens to a different name,
    // and the last one removes itself, which leaves only the first for the next post.
    center.post("TucklySettingsDidChange", &machine);
    EXPECT_EQ(heard, (std::vector<std::string>{"first with object", "self"}));
    center.post("TucklySettingsDidChange", nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"first with object", "self", "first"}));
}

TEST_F(MachineTest, LoginItemStatusOutlivesTheProcessAndAFailureChangesNothing) {
    LoginItems& items = machine.launchApp().platform().loginItems;
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
    // Registering returns an optional error, so false means it worked.
    EXPECT_FALSE(items.registerApp());
    EXPECT_EQ(items.status(), LoginItemStatus::enabled);

    FaultConfig faults;
    faults.loginItemFails = true;
    machine.setFaults(faults);
    auto failure = items.unregisterApp();
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->localizedDescription.empty());
    EXPECT_EQ(items.status(), LoginItemStatus::enabled);

    machine.endApp();
    // Asked through the new process's own service, since the reference above belongs to the
    // process that ended.
    EXPECT_EQ(machine.launchApp().platform().loginItems.status(), LoginItemStatus::enabled);
}

// The login-item service keeps its database on the disk, as the system does: a new simulated Mac
// over the same root finds Tuckly registered.
TEST(LoginItemPersistence, ARegistrationSurvivesARestartWithTheSameRoot) {
    ScratchFolder folder;
    MockRunLoop loop;
    // The rounds depend on each other: both use the same folder, so the second starts from the
    // registration the first left behind and shows that removing it is also remembered.
    for (const auto& [change, expected] :
         {std::pair{&LoginItems::registerApp, LoginItemStatus::enabled},
          std::pair{&LoginItems::unregisterApp, LoginItemStatus::notRegistered}}) {
        {
            // The inner block ends this machine before the next one opens the same root, so the
            // status can only come from what was written to the disk.
            Machine machine(loop, testing::testDesktop(), folder.path());
            LoginItems& items = machine.launchApp().platform().loginItems;
            EXPECT_FALSE((items.*change)());
            EXPECT_EQ(items.status(), expected);
        }
        Machine restarted(loop, testing::testDesktop(), folder.path());
        EXPECT_EQ(restarted.launchApp().platform().loginItems.status(), expected);
        // A system log line would mean that the stored database was not understood when it was
        // read back.
        EXPECT_TRUE(restarted.desktop().log().messagesFrom(kSystemProcessName).empty());
    }
}

// A database that cannot be read, or an entry that is not understood, counts as "not
// registered" with one log line; nothing is lost and registering works again.
TEST(LoginItemPersistence, AMalformedDatabaseReadsAsNotRegisteredAndIsLogged) {
    const std::string entryForTuckly = std::string("<key>") + testing::kTucklyID + "</key>";
    // The first content cannot be parsed at all. The other two are valid property lists whose
    // entry for Tuckly has a form the service does not accept, so only the entry is in question
    // and not the file.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"not a property list at all", "moved it aside"},
        {"<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + entryForTuckly +
             "<string>on</string></dict></plist>",
         "is not understood"},
        {"<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + entryForTuckly +
             "<dict><key>status</key><integer>1</integer></dict></dict></plist>",
         "is not understood"},
    };
    for (const auto& [content, logged] : cases) {
        SCOPED_TRACE(content);
        ScratchFolder folder;
        MockRunLoop loop;
        // Joining a path with an absolute one discards the left side, so the leading character is
        // dropped to keep the file inside the scratch folder.
        const auto file = folder.path() / std::string(kLoginItemDatabase).substr(1);
        std::filesystem::create_directories(file.parent_path());
        // The damaged file must be in place before the machine starts, and the temporary stream
        // closes it at the end of this line.
        std::ofstream(file) << content;

        Machine machine(loop, testing::testDesktop(), folder.path());
        LoginItems& items = machine.launchApp().platform().loginItems;
        EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
        // Asked a second time on purpose: the log check below allows one line in total, not one
        // for each query.
        EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
        const auto lines = machine.desktop().log().messagesFrom(kSystemProcessName);
        ASSERT_EQ(lines.size(), 1u) << "logged once";
        EXPECT_NE(lines[0].find(logged), std::string::npos) << lines[0];

        EXPECT_FALSE(items.registerApp());
        EXPECT_EQ(items.status(), LoginItemStatus::enabled);
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator(file.parent_path()))
            ++files;
        // Registering writes a new database. Content that could not be parsed was moved aside
        // first, which makes two files; a readable property list is updated in place and stays the
        // only one.
        EXPECT_EQ(files, content.starts_with("<?xml") ? 1u : 2u)
            << "an unreadable database is set aside, not overwritten";
    }
}

// As on macOS, the Screen Recording prompt shows at the first request only, until tccutil
// resets the permission.
TEST_F(MachineTest, TheScreenRecordingPromptShowsOnceUntilThePermissionIsReset) {
    machine.setPermissions({.accessibility = true, .screenRecording = false});
    Platform& platform = machine.launchApp().platform();
    // Counts only prompts still waiting for an answer, because the desktop's list also keeps the
    // answered ones.
    const auto openPrompts = [&] {
        int open = 0;
        for (const auto& prompt : machine.desktop().permissionPrompts().prompts())
            open += prompt.isOpen() ? 1 : 0;
        return open;
    };
    EXPECT_FALSE(platform.screenCaptureAccess.request());
    EXPECT_FALSE(platform.screenCaptureAccess.request());
    EXPECT_EQ(openPrompts(), 1);
    // No permission is named, as only one prompt is open. Denying it closes the prompt, and the
    // next request neither succeeds nor asks again.
    EXPECT_FALSE(machine.answerPermissionPrompt(std::nullopt, kDenyPermission));
    EXPECT_FALSE(platform.screenCaptureAccess.request());
    EXPECT_EQ(openPrompts(), 0);

    auto reset = platform.processLauncher.launch("/usr/bin/tccutil",
                                                 {"reset", "ScreenCapture", kTucklyID}, true);
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->waitUntilExit(), 0);
    // The reset makes the request count as the first one again, so it still returns false but puts
    // up a new prompt.
    EXPECT_FALSE(platform.screenCaptureAccess.request());
    EXPECT_EQ(openPrompts(), 1);
    // Choosing System Settings in the prompt grants the permission here, in contrast to the denial
    // above.
    EXPECT_FALSE(machine.answerPermissionPrompt(SimPermission::screenCapture, kOpenSystemSettings));
    EXPECT_TRUE(platform.screenCaptureAccess.preflight()) << "granted in System Settings";
}

TEST_F(MachineTest, SmallServicesAnswerFromTheModel) {
    AppProcess& app = machine.launchApp();
    Platform& platform = app.platform();

    EXPECT_TRUE(platform.screenCaptureAccess.preflight());
    // The values are accessibility and screen recording, in that order. The change reaches the
    // running process without a relaunch.
    machine.setPermissions({true, false});
    EXPECT_FALSE(platform.screenCaptureAccess.preflight());
    EXPECT_FALSE(platform.screenCaptureAccess.request());
    // Only request is counted; the two preflight calls leave no trace.
    EXPECT_EQ(machine.desktop().screenCaptureRequests(), 1);

    // Moves the clock away from zero so that the time stamp in the log line can be told from a
    // default value.
    loop.advance(seconds(3));
    platform.log.log("Launch at login change failed: nope");
    const auto lines = machine.log();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              (LogLine{TimePoint{seconds(3)}, "Tuckly", "Launch at login change failed: nope"}));

    // The text serves as its own key, and comes back as it is.
    EXPECT_EQ(platform.localization.localizedString("Hiding is unavailable"),
              "Hiding is unavailable");

    // Tools the simulated Mac does not model are refused, and the refusal is logged.
    EXPECT_EQ(platform.processLauncher.launch("/usr/bin/osascript", {"-e", "beep"}, true), nullptr);
    EXPECT_EQ(machine.desktop().log().messagesFrom(kSystemProcessName).size(), 1u);

    platform.workspace.openURL("https://example.com/tuckly");
    // The address is only recorded on the desktop, which lets a test check it.
    EXPECT_EQ(machine.desktop().openedURLs(),
              std::vector<std::string>{"https://example.com/tuckly"});
}

TEST_F(MachineTest, SymbolImagesExistForKnownNamesOnly) {
    Images& images = machine.launchApp().platform().images;
    for (const char* name : {"ellipsis.rectangle", "ellipsis.rectangle.fill", "eye", "eye.slash",
                             "gearshape", "power", "arrow.up.right"}) {
        auto image = images.systemSymbol(name, "description");
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->kind, Image::Kind::symbol);
        EXPECT_EQ(image->accessibilityDescription, "description");
        EXPECT_FALSE(image->isTemplate);
    }
    // Ties the two tables together: a system item added to the catalogue with a symbol the
    // simulated images do not know fails here.
    for (const auto& item : systemItemCatalogue())
        EXPECT_TRUE(images.systemSymbol(item.symbol, item.title)) << item.symbol;
    EXPECT_FALSE(images.systemSymbol("no.such.symbol", ""));
    EXPECT_EQ(images.applicationIcon().name, kTucklyID);
}

TEST(BundleWithoutIdentifier, UsesTheExecutableNameForItsDomainAndItsKey) {
    ScratchFolder folder;
    MockRunLoop loop;
    DesktopConfig config = testing::testDesktop();
    // Without an identifier, the executable's name stands in for it in the defaults file and the
    // menu bar key, while the icon is named by the executable's full path.
    config.bundleID = std::nullopt;
    Machine machine(loop, config, folder.path());
    AppProcess& app = machine.launchApp();
    EXPECT_FALSE(app.platform().bundle.bundleIdentifier());
    // Something has to be stored first, because the test then looks for the defaults file on the
    // disk.
    app.platform().userDefaults.setBool(true, "didShowWelcome");
    EXPECT_EQ(machine.defaultsFile().filename(), "Tuckly.plist");
    EXPECT_TRUE(std::filesystem::exists(machine.defaultsFile()));

    auto toggle = app.platform().statusBar.statusItemWithLength(StatusBar::kSquareItemLength);
    EXPECT_EQ(machine.menuBarItems().front().key, "process:Tuckly");
    EXPECT_EQ(app.platform().images.applicationIcon().name,
              "/Applications/Tuckly.app/Contents/MacOS/Tuckly");
}

TEST(BuiltInDesktop, IsAPleasantLaptopDesktop) {
    const DesktopConfig config = DesktopConfig::builtIn();
    ASSERT_EQ(config.screens.size(), 1u);
    EXPECT_EQ(config.screens[0].frame, (ScreenRect{0, 0, 1512, 982}));
    EXPECT_EQ(config.screens[0].scale, 2);
    EXPECT_EQ(config.bundlePath, "/Applications/Tuckly.app");
    EXPECT_EQ(config.bundleID, "com.quillmoor.tuckly");

    int withItems = 0;
    bool bare = false;
    bool twoItems = false;
    for (const auto& app : config.apps) {
        withItems += app.items.empty() ? 0 : 1;
        // Looks for at least one app that has menu bar items but no bundle identifier, so the
        // built-in desktop shows that case too.
        bare = bare || (!app.bundleID && !app.items.empty());
        twoItems = twoItems || app.items.size() == 2;
    }
    EXPECT_GE(withItems, 6);
    EXPECT_LE(withItems, 8);
    EXPECT_TRUE(bare);
    EXPECT_TRUE(twoItems);

    // Every system item on the bar is selected in the Control Center preferences.
    for (const auto& key : config.systemItems) {
        // The begin and end come from separate calls, so the catalogue has to be the same
        // container each time.
        auto row = std::find_if(systemItemCatalogue().begin(), systemItemCatalogue().end(),
                                [&](const SystemItem& item) { return item.key == key; });
        ASSERT_NE(row, systemItemCatalogue().end()) << key;
        auto value = config.controlCenter.at(row->ccKey).get<std::int64_t>();
        ASSERT_TRUE(value) << key;
        // Bit 2 marks the item as shown in the menu bar. A value of 18, for example, is 16 + 2 and
        // passes, while 8 would not.
        EXPECT_TRUE(*value & 2) << key;
    }

    ScratchFolder folder;
    MockRunLoop loop;
    Machine machine(loop, config, folder.path());
    const auto items = machine.menuBarItems();
    EXPECT_EQ(items.back().key, "clock");
    EXPECT_EQ(items.back().frame.maxX(), 1512);
    // Starts at the second item, since each is compared with its left neighbour. With the clock
    // ending at 1512, the width of the screen, the row is closed up to the right edge.
    for (std::size_t i = 1; i < items.size(); ++i)
        EXPECT_EQ(items[i - 1].frame.maxX(), items[i].frame.x) << "flush, no gaps";
}

// The state background work reaches is guarded: readers on worker threads while the main
// thread launches and quits apps and logs (meaningful under ThreadSanitizer).
TEST(MachineThreads, BackgroundReadersAndMainThreadChangesDoNotRace) {
    ScratchFolder folder;
    // A real loop is needed because the mock one would not run the readers at the same time as the
    // main thread.
    RealRunLoop loop;
    Machine machine(loop, testing::testDesktop(), folder.path());
    AppProcess& app = machine.launchApp();
    Platform& platform = app.platform();
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    for (int i = 0; i < 2; ++i) {
        // The tasks capture local variables by reference, so they must have finished before the
        // test returns; endApp below sees to that.
        platform.dispatch.postBackground([&] {
            while (!stop.load()) {
                reads += static_cast<int>(platform.workspace.runningApplications().size() > 0);
                platform.log.log("scan");
                machine.desktop().menuBarLayout();
            }
        });
    }
    // Each round uses a new pid, from 700 to 749, and both changes the list of apps and logs while
    // the readers do the same work from their side.
    for (int round = 0; round < 50; ++round) {
        machine.launchOtherApp(testing::testApp(700 + round, "com.x" + std::to_string(round), "X",
                                                std::nullopt, {10}));
        machine.quitOtherApp(700 + round);
        platform.log.log("main");
    }
    // Waits for the readers to have really started. Without it, the fifty rounds could be over
    // before either of them ran, and nothing would have overlapped.
    while (reads.load() < 10)
        std::this_thread::yield();
    // Must come before endApp, which waits for tasks that loop until this flag is set.
    stop = true;
    machine.endApp();  // waits for the process's background work
    EXPECT_GE(reads.load(), 10);
}

}  // namespace
}  // namespace tuckly::sim
