// The live behaviour with real threads and real time: the refresh scan, the clock test and the
// reveal's presses run on scanQueue, the running-application reports arrive off the main
// thread, and everything meets on the main thread. Meant to run clean under ThreadSanitizer.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "app/app_delegate.h"
#include "app/sim_app_fixture.h"
#include "sim/events/pointer_input.h"
#include "sim/runloop/real_run_loop.h"

namespace tuckly {
namespace {

using test::kAlpha;
using test::kBeta;

// Runs the real app delegate on a simulated machine whose run loop uses real time, so the scans
// and the main thread truly overlap. launchHiding() starts the app, waits for the first inventory,
// hides, and returns once the restriction is active. The tests then act and poll with waitFor(),
// which keeps the main loop running until a condition holds or its limit passes. Nothing here can
// step time exactly, so the tests check that a state is reached, not when.
class LiveThreadsTest : public ::testing::Test {
  protected:
    ~LiveThreadsTest() override {
        // The ticker is null when launchHiding() was not called. The delegate is built on the
        // machine's platform, so it goes before the machine.
        if (ticker_)
            ticker_->invalidate();
        delegate_.reset();
        machine_.reset();
    }

    StatusController& launchHiding() {
        sim::DesktopConfig config = test::testDesktop();
        config.apps.insert(config.apps.begin(),
                           test::testApp(300, "com.apple.MenuBarAgent", "MenuBarAgent",
                                         "/System/Library/CoreServices/MenuBarAgent.app/"
                                         "Contents/MacOS/MenuBarAgent",
                                         {}));
        // Runs after the insert above, so the agent gets the 1 ms latency too. These are real
        // waits, and short ones keep the scans quick.
        for (auto& app : config.apps)
            app.latencyMs = 1;
        config.defaults[settings_key::kItemModes] =
            test::modesEntry({{kAlpha, ItemMode::always}, {kBeta, ItemMode::toggled}});
        // With hide on launch off, the hideItems() below is what hides Beta.
        config.defaults[settings_key::kHideOnLaunch] = false;
        machine_ = std::make_unique<sim::Machine>(loop_, std::move(config), root_.path());
        Platform& platform = machine_->launchApp().platform();
        delegate_ = std::make_unique<AppDelegate>(platform);
        platform.application.setDelegate(delegate_.get());
        delegate_->applicationDidFinishLaunching();
        // Wakes the loop now and then, so that a wait below can give up.
        ticker_ = platform.dispatch.scheduleTimer(seconds(0.01), true, [] {});
        StatusController& status = *delegate_->status();
        // EXPECT rather than ASSERT: a fatal assertion returns void, which this function cannot.
        EXPECT_TRUE(waitFor([&] { return !status.inventory().empty(); })) << "first refresh";
        status.hideItems();
        EXPECT_TRUE(waitFor([&] { return status.restriction().isActive(); }));
        return status;
    }

    bool waitFor(const std::function<bool()>& condition, double limitSeconds = 5) {
        const auto limit =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
        // The limit is looked at only when the loop wakes, which is why the ticker fires every 10
        // ms.
        loop_.runUntil(sim::LoopMode::defaultMode,
                       [&] { return condition() || std::chrono::steady_clock::now() > limit; });
        return condition();
    }

    Point clockCenter() {
        for (const auto& item : machine_->menuBarItems()) {
            if (item.key == "clock")
                return {item.frame.x + item.frame.width / 2, item.frame.y + 10};
        }
        // The failure is recorded but does not stop the caller, which goes on with an empty point.
        ADD_FAILURE() << "no clock";
        return {};
    }

    sim::Machine& machine() { return *machine_; }

  private:
    // Members are destroyed in reverse order, so the folder and the loop outlive the machine that
    // uses them.
    sim::ScratchFolder root_;
    sim::RealRunLoop loop_;
    std::unique_ptr<sim::Machine> machine_;
    std::unique_ptr<AppDelegate> delegate_;
    std::unique_ptr<Timer> ticker_;
};

TEST_F(LiveThreadsTest, ClockLiftRefreshAndReapplyMeetOnTheMainThread) {
    auto& status = launchHiding();
    ASSERT_FALSE(sim::movePointer(machine(), clockCenter()));
    EXPECT_TRUE(waitFor([&] { return status.liftedForClock(); }));
    ASSERT_FALSE(sim::movePointer(machine(), {400, 500}));
    EXPECT_TRUE(waitFor([&] { return !status.liftedForClock(); }));

    // Reports of launches come from background work while a scan reads on scanQueue.
    bool scanned = false;
    status.showItems();
    status.refreshInventory([&] { scanned = true; });
    for (pid_t pid = 700; pid < 705; ++pid) {
        ASSERT_FALSE(
            machine().launchOtherApp(test::testApp(pid, "com.example.t" + std::to_string(pid), "T",
                                                   "/Applications/T.app/Contents/MacOS/T", {12})));
    }
    EXPECT_TRUE(waitFor([&] { return scanned; }));
    status.hideItems();
    // The allow list is rebuilt some time after the hide, so it is polled. Pid 704 is the last of
    // the five launches, and its identifier must be listed exactly once.
    EXPECT_TRUE(waitFor([&] {
        const auto allowed = machine().restriction().configuration;
        return allowed &&
               std::count(allowed->allowedBundleIdentifiers.begin(),
                          allowed->allowedBundleIdentifiers.end(), "com.example.t704") == 1;
    }));
}

TEST_F(LiveThreadsTest, APickPressesOnScanQueueAndAClickEndsTheReveal) {
    auto& status = launchHiding();
    BarApp beta;
    for (const auto& app : status.hiddenApps()) {
        if (app.bundleID == kBeta)
            beta = app;
    }
    // If Beta was not among the hidden apps, the entry is still empty and the test stops here.
    ASSERT_EQ(beta.bundleID, kBeta);
    status.pickItem(beta, 0);
    EXPECT_TRUE(waitFor([&] { return !machine().itemPresses().empty(); }));
    // The condition is never true, so this is a plain 0.7 s pause that keeps the main loop
    // running; its false result is expected.
    waitFor([] { return false; }, 0.7);  // past the click-away grace
    ASSERT_FALSE(sim::clickAt(machine(), sim::MouseButton::left, {400, 500}));
    EXPECT_TRUE(waitFor([&] { return !status.temporarilyShown(); }));
}

}  // namespace
}  // namespace tuckly
