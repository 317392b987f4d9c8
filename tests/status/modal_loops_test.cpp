// The app's timers and delayed tasks while its own status menu or an alert is open. As on the
// Mac, a default-mode timer (the auto-hide, the periodic refresh) never fires inside such a
// modal loop: it waits for the loop to end and then fires once. An alert opened from a
// main-queue block also holds back every other main-queue task until it closes.

#include <gtest/gtest.h>

#include "app/sim_app_fixture.h"

namespace tuckly {
namespace {

using test::kBeta;

constexpr pid_t kAlphaPid = 101;

class ModalLoopsTest : public test::SimAppTest {
  protected:
    ~ModalLoopsTest() override { loop().setIdleHandler({}); }

    double sinceStart() { return toSeconds(loop().now() - start_); }
    // Each refresh tick asks the window server for the status-item windows once.
    int windowListRequests() {
        const auto totals = machine().desktop().activity().totals();
        return int(totals.tuckly[sim::Activity::windowListRequest]);
    }

    TimePoint start_{};
};

// Shown with a 10 s auto-hide, the user opens the status menu 8 s later and leaves it open
// until 14 s: the items stay visible while the menu is open and are hidden once it closes.
TEST_F(ModalLoopsTest, TheAutoHideWaitsForTheOpenMenuAndHidesWhenItCloses) {
    boot({{kBeta, ItemMode::toggled}});
    auto& status = launch();
    settle();
    click();
    settle();
    ASSERT_TRUE(status.isHidden());
    click();  // shown again: the auto-hide is armed for 10 s
    start_ = loop().now();
    ASSERT_TRUE(status.isAutoHideArmed());
    loop().advance(seconds(8));

    bool hiddenWhileOpen = false;
    int idleCalls = 0;
    loop().setIdleHandler([&] {
        ++idleCalls;
        hiddenWhileOpen = hiddenWhileOpen || status.isHidden();
        if (sinceStart() >= 14) {
            EXPECT_FALSE(machine().dismissMenu());
            return true;
        }
        loop().advance(seconds(1));
        return true;
    });
    click(sim::MouseButton::left, modifier_flag::control);  // returns once the menu closed
    loop().setIdleHandler({});
    EXPECT_GE(idleCalls, 6) << "the menu stayed open past the auto-hide's due time";
    EXPECT_FALSE(hiddenWhileOpen);

    loop().runUntilIdle();
    settle();
    EXPECT_TRUE(status.isHidden()) << "the auto-hide fired once the menu closed";
    EXPECT_FALSE(isOnBar(kBeta));
}

// A refused activation shows "Couldn't hide items" from a main-queue block. While it is open
// for 10 s the refresh does not scan (its timer and the main queue wait); once it is answered
// the refresh runs once, not once per missed interval, and keeps its 3 s rhythm.
TEST_F(ModalLoopsTest, TheRefreshWaitsForAnAlertAndRunsOnceAfterIt) {
    auto config = test::testDesktop();
    config.faults.activationRefused = true;
    boot({{kBeta, ItemMode::toggled}}, false, config);
    auto& status = launch();
    settle();
    // What one tick asks of the window server (after the first tick, whose picture cycle
    // leaves the pictures fresh or backing off, a tick is the inventory's look alone).
    loop().advance(seconds(3));
    const int before = windowListRequests();
    loop().advance(seconds(3));
    const int perScan = windowListRequests() - before;
    ASSERT_GT(perScan, 0);

    click();  // hide: the system refuses, and the alert opens when its answer comes
    start_ = loop().now();
    const TimePoint recorded = status.inventoryAt();
    const int requestsBefore = windowListRequests();
    bool queuedRanWhileOpen = false;
    bool alertSeen = false;
    loop().setIdleHandler([&] {
        if (!machine().openAlert())
            return false;
        if (!alertSeen) {
            alertSeen = true;
            platform().dispatch.postMain([&] { queuedRanWhileOpen = machine().openAlert(); });
        }
        EXPECT_EQ(status.inventoryAt(), recorded) << "no refresh while the alert is open";
        EXPECT_EQ(windowListRequests(), requestsBefore) << "no tick while the alert is open";
        if (sinceStart() >= 10) {
            EXPECT_FALSE(machine().answerAlert("OK"));
            return true;
        }
        loop().advance(seconds(0.5));
        return true;
    });
    loop().advance(seconds(0.1));  // the refusal arrives and the alert opens
    loop().setIdleHandler({});
    ASSERT_TRUE(alertSeen);
    EXPECT_EQ(alertMessages().back(), "Couldn't hide items");
    EXPECT_FALSE(queuedRanWhileOpen);
    EXPECT_FALSE(status.isHidden());

    loop().advance(seconds(0.2));
    EXPECT_EQ(windowListRequests() - requestsBefore, perScan) << "once, not a burst";
    loop().advance(seconds(3));
    EXPECT_EQ(windowListRequests() - requestsBefore, 2 * perScan) << "then every 3 s again";
}

}  // namespace
}  // namespace tuckly
