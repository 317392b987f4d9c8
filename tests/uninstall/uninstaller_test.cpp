// The uninstall flow on the simulated Mac: the confirmation, the order of its steps, what it
// gives back and removes, and the failure alert before quitting.

#include "uninstall/uninstaller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/sim_app_fixture.h"
#include "sim/process/sandboxed_process_launcher.h"
#include "uninstall/cleanup_command.h"

namespace tuckly {
namespace {

using test::kAlpha;
using test::kTucklyID;
using ::testing::ElementsAre;

// One call the flow made to the platform, and whether items were hidden at that moment.
struct Step {
    // The call with its main arguments as text, which the tests compare exactly.
    std::string call;
    bool restrictionActive = false;
};

// Ports that note each call the flow makes, then pass it on to the simulated Mac.
class StepRecorder final : public Application,
                           public Alerts,
                           public LoginItems,
                           public Workspace,
                           public ProcessLauncher {
  public:
    // Launches go to launcher, or to the simulated Mac's own when none is given.
    StepRecorder(Platform& base, sim::Machine& machine, ProcessLauncher* launcher = nullptr)
        : base_(base), machine_(machine), launcher_(launcher ? *launcher : base.processLauncher) {}

    // base with these ports in place of the originals.
    Platform platform() {
        // The five replaced ports refer to this recorder, so it must outlive the returned
        // Platform. The other members are passed through from the base and leave no step.
        return {.dispatch = base_.dispatch,
                .application = *this,
                .alerts = *this,
                .statusBar = base_.statusBar,
                .workspace = *this,
                .bundle = base_.bundle,
                .fileManager = base_.fileManager,
                .userDefaults = base_.userDefaults,
                .notificationCenter = base_.notificationCenter,
                .loginItems = *this,
                .log = base_.log,
                .localization = base_.localization,
                .screenCaptureAccess = base_.screenCaptureAccess,
                .objcRuntime = base_.objcRuntime,
                .images = base_.images,
                .processLauncher = *this,
                .eventMonitors = base_.eventMonitors,
                .accessibility = base_.accessibility,
                .preferences = base_.preferences,
                .processInfo = base_.processInfo,
                .windows = base_.windows,
                .screens = base_.screens,
                .windowList = base_.windowList,
                .screenCapture = base_.screenCapture,
                .panelHost = base_.panelHost,
                .textMetrics = base_.textMetrics,
                .hotKeys = base_.hotKeys,
                .shared = base_.shared};
    }

    // Drops the restriction flags, so that a test can compare the whole order of calls in one
    // check and look at single flags through steps.
    std::vector<std::string> calls() const {
        std::vector<std::string> names;
        for (const auto& step : steps)
            names.push_back(step.call);
        return names;
    }

    std::vector<Step> steps;

    // Methods without a note() pass the call on silently. Adding a note to one of them can break
    // the tests, since they compare the complete list of calls.
    void setDelegate(ApplicationDelegate* delegate) override {
        base_.application.setDelegate(delegate);
    }
    void run() override { base_.application.run(); }
    void terminate() override {
        // The note comes before the call is passed on, here and in the other noted methods, so the
        // flag shows the state the call found. For terminate this matters, because quitting itself
        // can lift the restriction.
        note("terminate");
        base_.application.terminate();
    }
    void activateIgnoringOtherApps() override {
        note("activate");
        base_.application.activateIgnoringOtherApps();
    }
    std::optional<Event> currentEvent() const override { return base_.application.currentEvent(); }

    int runModal(const AlertDescription& alert) override {
        // Only the title goes into the step. The text and buttons are checked through
        // machine().alerts().
        note("alert " + alert.messageText);
        return base_.alerts.runModal(alert);
    }

    std::optional<PlatformError> registerApp() override { return base_.loginItems.registerApp(); }
    std::optional<PlatformError> unregisterApp() override {
        // Noted even when the call then fails, so a login item error leaves the recorded order
        // unchanged.
        note("unregister login item");
        return base_.loginItems.unregisterApp();
    }
    LoginItemStatus status() override { return base_.loginItems.status(); }

    std::vector<RunningApplication> runningApplications() override {
        return base_.workspace.runningApplications();
    }
    std::vector<RunningApplication> runningApplicationsWithBundleIdentifier(
        const std::string& bundleIdentifier) override {
        return base_.workspace.runningApplicationsWithBundleIdentifier(bundleIdentifier);
    }
    std::unique_ptr<ObservationToken> observeRunningApplications(Task onChange) override {
        return base_.workspace.observeRunningApplications(std::move(onChange));
    }
    void openApplication(const std::string& path, bool createsNewApplicationInstance,
                         std::function<void(bool)> completion) override {
        base_.workspace.openApplication(path, createsNewApplicationInstance, std::move(completion));
    }
    void recycle(const std::vector<std::string>& paths,
                 std::function<void(std::optional<PlatformError>)> completion) override {
        // PrintToString gives the form `{ "/Applications/Tuckly.app" }`, which confirmedSteps()
        // spells out by hand.
        note("recycle " + ::testing::PrintToString(paths));
        base_.workspace.recycle(paths, std::move(completion));
    }
    void openURL(const std::string& url) override { base_.workspace.openURL(url); }

    std::unique_ptr<ChildProcess> launch(const std::string& executable,
                                         const std::vector<std::string>& arguments,
                                         bool outputToNullDevice) override {
        // Brackets show where one argument ends and the next begins: {"reset", "Accessibility"}
        // becomes "[reset] [Accessibility]", while a single argument "reset Accessibility" would
        // become "[reset Accessibility]". " >null" is added when the output is discarded.
        std::string call = "launch " + executable;
        for (const auto& argument : arguments)
            call += " [" + argument + "]";
        note(call + (outputToNullDevice ? " >null" : ""));
        return launcher_.launch(executable, arguments, outputToNullDevice);
    }

  private:
    void note(std::string call) {
        // Reads the restriction from the machine at this moment. Looking it up after the flow
        // would show only the final state.
        steps.push_back({std::move(call), machine_.restriction().active});
    }

    // None of the three is owned: the platform, the machine and a launcher passed in must live as
    // long as calls are made through the recorder.
    Platform& base_;
    sim::Machine& machine_;
    ProcessLauncher& launcher_;
};

// Drives uninstall() through a StepRecorder. A test first calls bootHiding(), or boots and makes
// the recorder itself, may then set faults, and last calls uninstallAnswering(), which needs the
// recorder to exist.
class UninstallTest : public test::SimAppTest {
  protected:
    // Tuckly in /Applications with Alpha hidden, launch at login on: the state the flow
    // gives back.
    void bootHiding(sim::DesktopConfig config = test::testDesktop()) {
        // Hiding on launch is off, so Alpha goes away through the explicit hideItems() below, and
        // the assertion after settle() confirms it before a test relies on it.
        boot({{kAlpha, ItemMode::toggled}}, /*hideOnLaunch=*/false, std::move(config));
        auto& status = launch();
        status.hideItems();
        settle();
        ASSERT_FALSE(isOnBar(kAlpha));
        // registerApp() returns an error or nothing, so false means that it succeeded.
        ASSERT_FALSE(platform().loginItems.registerApp());
        // Setup works on the unwrapped platform, so the steps begin with the flow's own first
        // call.
        recorder = std::make_unique<StepRecorder>(platform(), machine());
    }

    // Runs the flow with the answers given in advance, then lets the Trash answer.
    void uninstallAnswering(std::vector<std::string> answers,
                            std::weak_ptr<StatusController> status) {
        // Answers are queued before the flow starts, because runModal() must return one while
        // uninstall() is still running. They are used in order: {"Uninstall", "OK"} confirms first
        // and then closes the failure alert.
        for (const auto& answer : answers)
            ASSERT_FALSE(machine().answerAlert(answer));
        // Kept in a local until settle() has returned, so the ports are still there when the Trash
        // request completes.
        Platform recording = recorder->platform();
        uninstall(status, recording);
        settle();
    }

    // The flow takes the controller as a weak reference, which lets other tests pass an empty one.
    std::weak_ptr<StatusController> controllerRef() { return controller().weak_from_this(); }
    bool bundleIsInApplications() {
        return std::filesystem::exists(root() / "Applications/Tuckly.app");
    }
    bool terminated() { return machine().app()->isTerminated(); }

    // The calls of a confirmed uninstall up to the Trash request; the caller appends how it ends.
    // The cleanup text comes from cleanupCommand() itself, so this checks that the flow passes the
    // right identifier, home and process id and hands the text to the shell as one argument. Its
    // wording is pinned in the cleanup command's own tests.
    std::vector<std::string> confirmedSteps(const std::string& identifier) {
        return {
            "activate",
            "alert Uninstall Tuckly?",
            "unregister login item",
            "launch /usr/bin/tccutil [reset] [Accessibility] [" + identifier + "] >null",
            "launch /usr/bin/tccutil [reset] [ScreenCapture] [" + identifier + "] >null",
            "launch /bin/sh [-c] [" +
                cleanupCommand(identifier, "/Users/ann",
                               platform().processInfo.processIdentifier()) +
                "]",
            "recycle { \"/Applications/Tuckly.app\" }",
        };
    }

    // Replaced by a test that needs another launcher, and made directly by one that does not call
    // bootHiding().
    std::unique_ptr<StepRecorder> recorder;
};

TEST_F(UninstallTest, AsksFirstWithUninstallDestructiveAndCancelTheDefault) {
    bootHiding();
    uninstallAnswering({"Cancel"}, controllerRef());

    ASSERT_EQ(machine().alerts().size(), 1u);
    const auto& alert = machine().alerts()[0].alert;
    EXPECT_EQ(alert.messageText, "Uninstall Tuckly?");
    EXPECT_EQ(alert.informativeText,
              "Tuckly will quit and remove the app and its settings. The app goes to the Trash. "
              "Everything it hid comes back. Its permissions are removed too.");
    EXPECT_THAT(alert.buttons, ElementsAre("Uninstall", "Cancel"));
    // Both numbers are indexes into the buttons above: 0 is "Uninstall" and 1 is "Cancel".
    EXPECT_EQ(alert.destructiveButton, 0);
    EXPECT_EQ(alert.defaultButton, 1) << "Return cancels";
}

// Nobody answers: the alert goes as a Return would close it, and nothing is removed.
TEST_F(UninstallTest, AnUnansweredConfirmationCancels) {
    bootHiding();
    uninstallAnswering({}, controllerRef());

    ASSERT_EQ(machine().alerts().size(), 1u);
    // No answer was queued, so this one comes from the alert's default button, index 1.
    EXPECT_EQ(machine().alerts()[0].answer, "Cancel");
    EXPECT_TRUE(bundleIsInApplications());
    EXPECT_FALSE(terminated());
}

TEST_F(UninstallTest, CancelChangesNothing) {
    bootHiding();
    uninstallAnswering({"Cancel"}, controllerRef());
    // Gives delayed work time to show itself, so the checks below cover more than the moment right
    // after the answer.
    loop().advance(seconds(5));

    // The app is activated even for a cancelled uninstall, since that happens before the question
    // is asked.
    EXPECT_THAT(recorder->calls(), ElementsAre("activate", "alert Uninstall Tuckly?"));
    EXPECT_FALSE(isOnBar(kAlpha));
    EXPECT_TRUE(controller().restriction().isActive());
    EXPECT_EQ(platform().loginItems.status(), LoginItemStatus::enabled);
    EXPECT_TRUE(bundleIsInApplications());
    EXPECT_FALSE(terminated());
}

TEST_F(UninstallTest, GivesBackTheItemsThenResetsStartsTheCleanupAndTrashesInThatOrder) {
    bootHiding();
    uninstallAnswering({"Uninstall"}, controllerRef());

    auto expected = confirmedSteps(kTucklyID);
    expected.push_back("terminate");
    EXPECT_EQ(recorder->calls(), expected);
    // Hidden until the answer, given back before anything else changes.
    EXPECT_TRUE(recorder->steps.at(1).restrictionActive);
    // Step 1 is the confirmation and step 2 is "unregister login item", so the restriction must be
    // lifted between these two calls.
    EXPECT_FALSE(recorder->steps.at(2).restrictionActive);

    EXPECT_TRUE(isOnBar(kAlpha));
    EXPECT_EQ(platform().loginItems.status(), LoginItemStatus::notRegistered);
    EXPECT_FALSE(bundleIsInApplications());
    EXPECT_TRUE(terminated());
    EXPECT_EQ(machine().alerts().size(), 1u) << "no message after a successful uninstall";
}

TEST_F(UninstallTest, TrashFailureIsReportedBeforeQuitting) {
    bootHiding();
    // Faults are copied, changed and set again, so the other settings keep their values.
    auto faults = machine().faults();
    faults.recycleFails = true;
    machine().setFaults(faults);

    uninstallAnswering({"Uninstall", "OK"}, controllerRef());

    auto expected = confirmedSteps(kTucklyID);
    // The app is activated a second time for the failure alert, and "terminate" comes only after
    // that alert, so the user can read it while the app is still there.
    expected.insert(expected.end(),
                    {"activate", "alert Couldn't move Tuckly to the Trash", "terminate"});
    EXPECT_EQ(recorder->calls(), expected);
    ASSERT_EQ(machine().alerts().size(), 2u);
    const auto& failure = machine().alerts()[1];
    EXPECT_EQ(failure.alert.informativeText,
              "Move Tuckly in the Applications folder to the Trash by hand.");
    EXPECT_THAT(failure.buttons, ElementsAre("OK"));
    // The failed move leaves the bundle in place, yet the app still quits.
    EXPECT_TRUE(bundleIsInApplications());
    EXPECT_TRUE(terminated());
}

// Confirming puts the controller in its stopping state: nothing hides again, the menu's
// entries that act are disabled, and a second uninstall does nothing.
TEST_F(UninstallTest, OnceConfirmedTheControllerStopsAndASecondUninstallDoesNothing) {
    bootHiding();
    auto faults = machine().faults();
    faults.recycleFails = true;
    machine().setFaults(faults);
    // Entered directly, because a confirmed uninstall would go on to terminate the app and the
    // menu could not be checked.
    controller().enterStoppingState();
    // The baseline for the alert checks below, which compare with this count and not with a fixed
    // number.
    const auto alertsBefore = machine().alerts().size();

    uninstall(controllerRef(), platform());
    EXPECT_EQ(machine().alerts().size(), alertsBefore) << "no second confirmation";

    auto& status = controller();
    EXPECT_FALSE(status.isAutoHideArmed());
    // Two separate ways to hide Alpha are tried: the explicit command, and a mode change to
    // always. Neither may bring the restriction back.
    status.hideItems();
    status.settings().setModes({{kAlpha, ItemMode::always}});
    settle(15);
    EXPECT_FALSE(machine().restriction().active);
    EXPECT_TRUE(isOnBar(kAlpha));
    EXPECT_EQ(machine().alerts().size(), alertsBefore) << "and nothing to say about it";

    // A left click with Control held opens the status item's menu.
    click(sim::MouseButton::left, modifier_flag::control);
    ASSERT_FALSE(machine().menus().empty());
    std::vector<std::pair<std::string, bool>> entries;
    for (const auto& entry : machine().menus().back().entries) {
        // Separators carry no command, so they are skipped and the list below stays a plain
        // sequence of title and enabled state.
        if (!entry.isSeparator)
            entries.emplace_back(entry.title, entry.isEnabled);
    }
    // The order is checked as well as the state. Settings, help and quitting stay enabled, while
    // hiding, showing and uninstalling do not.
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, bool>>{{"Hide Items", false},
                                                                  {"Show Everything", false},
                                                                  {"Settings…", true},
                                                                  {"How to Use…", true},
                                                                  {"Uninstall Tuckly…", false},
                                                                  {"Quit Tuckly", true}}));
    // Closes the menu if it is still open, so that it does not stay open into the fixture's
    // teardown.
    if (machine().openMenu()) {
        ASSERT_FALSE(machine().dismissMenu());
    }
}

TEST_F(UninstallTest, LoginItemFailureDoesNotStopTheFlow) {
    bootHiding();
    auto faults = machine().faults();
    // Set after bootHiding(), whose own registerApp() has to succeed.
    faults.loginItemFails = true;
    machine().setFaults(faults);

    uninstallAnswering({"Uninstall"}, controllerRef());

    auto expected = confirmedSteps(kTucklyID);
    expected.push_back("terminate");
    EXPECT_EQ(recorder->calls(), expected);
    // The one alert is the confirmation, so the login item error is not shown to the user.
    EXPECT_EQ(machine().alerts().size(), 1u);
}

TEST_F(UninstallTest, WithoutTheControllerTheRestrictionStepIsSkipped) {
    bootHiding();
    // An empty weak reference acts like a controller that is already gone: lock() on either gives
    // null.
    uninstallAnswering({"Uninstall"}, std::weak_ptr<StatusController>{});

    // Seven confirmed steps and "terminate" make eight, so index size() - 2 = 6 below is the
    // recycle call.
    auto expected = confirmedSteps(kTucklyID);
    expected.push_back("terminate");
    EXPECT_EQ(recorder->calls(), expected);
    // Nobody gave the items back before the Trash request; quitting did.
    EXPECT_TRUE(recorder->steps.at(expected.size() - 2).restrictionActive);
    EXPECT_FALSE(machine().restriction().active);
}

TEST_F(UninstallTest, LeavesNoSettingsFoldersOrPermissionsOnTheSandboxedDisk) {
    bootHiding();
    // No leading slash after root(), as an absolute right-hand side would replace the sandbox
    // path.
    const std::filesystem::path library = root() / "Users/ann/Library";
    const std::vector<std::filesystem::path> appFolders = {
        library / "Saved Application State/com.quillmoor.tuckly.savedState",
        library / "Caches/com.quillmoor.tuckly",
        library / "HTTPStorages/com.quillmoor.tuckly",
    };
    // Another app's cache beside the deleted one, which must survive.
    const std::filesystem::path otherCaches = library / "Caches/com.example.alpha";
    for (const auto& folder : {appFolders[0], appFolders[1], appFolders[2], otherCaches}) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "data") << "data";
    }
    // Without the file here, the check at the end that it is gone would pass without proving
    // anything.
    ASSERT_TRUE(std::filesystem::exists(machine().defaultsFile()));

    // Declared before the launcher, whose callback holds a reference to it, so it is destroyed
    // after the launcher.
    std::vector<sim::PermissionReset> resets;
    sim::SandboxedProcessLauncher launcher({
        .sandboxRoot = root(),
        .home = "/Users/ann",
        .resetPermission = [&](const sim::PermissionReset& reset) { resets.push_back(reset); },
        .now = {},
        .log = {},
    });
    // Takes the place of the recorder from bootHiding(), so that launches reach the local launcher
    // and its processes can be inspected. The other calls still go to the simulated Mac.
    recorder = std::make_unique<StepRecorder>(platform(), machine(), &launcher);
    uninstallAnswering({"Uninstall"}, controllerRef());
    // The app has been told to quit by now, but the process that the shell polls lives on until
    // endApp() below.
    ASSERT_TRUE(terminated());
    // The shell waits for the process, not for a fixed time: what it deletes while the app
    // still runs could be written back.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    // The 2.5 s pause covers about 25 of the command's 100 polls. A pause near 10 s would let the
    // loop run out, and the deletes would start with the app still running.
    EXPECT_TRUE(std::filesystem::exists(machine().defaultsFile())) << "the app still runs";
    endApp();
    // The shell notices the exit at its next poll and only then deletes, so the disk may be
    // checked only after this wait.
    ASSERT_TRUE(launcher.waitForAll(seconds(20)));

    EXPECT_THAT(resets,
                ElementsAre(sim::PermissionReset{sim::SimPermission::accessibility, kTucklyID},
                            sim::PermissionReset{sim::SimPermission::screenCapture, kTucklyID}));
    // The shell is launched after the two tccutil calls, so it is the last process in the list.
    EXPECT_EQ(launcher.processes().back().exitStatus, 0);
    EXPECT_FALSE(std::filesystem::exists(machine().defaultsFile()));
    for (const auto& folder : appFolders)
        EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
    EXPECT_TRUE(std::filesystem::exists(otherCaches / "data"));
    EXPECT_FALSE(bundleIsInApplications());
}

struct IdentifierCase {
    // What the bundle reports; nullopt means that it has no identifier.
    std::optional<std::string> bundleIdentifier;
    // The identifier that must then appear in the permission resets and in the cleanup command.
    std::string used;
    std::string name;  // the case's name in test output
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// IdentifierCase. It prints "(none)" for a missing identifier, which keeps that case apart from
// the empty one.
void PrintTo(const IdentifierCase& identifierCase, std::ostream* out) {
    *out << identifierCase.bundleIdentifier.value_or("(none)");
}

class UninstallIdentifierTest : public UninstallTest,
                                public ::testing::WithParamInterface<IdentifierCase> {};

TEST_P(UninstallIdentifierTest, AnUnusableBundleIdentifierFallsBackToTheAppsOwn) {
    auto config = test::testDesktop();
    // Must be set before boot(), which takes the config.
    config.bundleID = GetParam().bundleIdentifier;
    boot(config);
    // bootHiding() is not used here, so the recorder is made by hand and the flow runs without a
    // controller.
    recorder = std::make_unique<StepRecorder>(platform(), machine());

    uninstallAnswering({"Uninstall"}, std::weak_ptr<StatusController>{});

    auto expected = confirmedSteps(GetParam().used);
    expected.push_back("terminate");
    EXPECT_EQ(recorder->calls(), expected);
}

// With "com.quillmoor/.." the cache path would end in "Caches/com.quillmoor/..", which names
// Caches itself, so it falls back like the missing and empty ones. The last case differs from the
// app's own identifier but is well formed, and must be used unchanged.
INSTANTIATE_TEST_SUITE_P(Identifiers, UninstallIdentifierTest,
                         ::testing::Values(IdentifierCase{std::nullopt, kTucklyID, "Missing"},
                                           IdentifierCase{"", kTucklyID, "Empty"},
                                           IdentifierCase{"..", kTucklyID, "ParentFolder"},
                                           IdentifierCase{"com.quillmoor/..", kTucklyID,
                                                          "WithSlash"},
                                           IdentifierCase{"com.quillmoor.tuckly-beta",
                                                          "com.quillmoor.tuckly-beta", "Usable"}),
                         [](const ::testing::TestParamInfo<IdentifierCase>& identifierCase) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and wants them unique, so an identifier such as ".." cannot
                             // serve as its own case name.
                             return identifierCase.param.name;
                         });

}  // namespace
}  // namespace tuckly
