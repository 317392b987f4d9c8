// The simulated Accessibility API: the tree over the menu bar, the permission, and how slow,
// hung and departed apps answer.

#include <gtest/gtest.h>

#include "sim/accessibility/sim_accessibility.h"
#include "sim/machine.h"
#include "sim/process/scratch_folder.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim_test_desktop.h"

namespace tuckly::sim {
namespace {

constexpr pid_t kAgent = 300;
constexpr pid_t kAlpha = 401;
constexpr pid_t kBeta = 402;

class AccessibilityTreeTest : public ::testing::Test {
  protected:
    explicit AccessibilityTreeTest(DesktopConfig config = testing::testDesktop())
        : machine(loop, std::move(config), folder.path()), ax(machine.desktop()) {}

    AXElementRef element(const AXElementRef& from, const std::string& attribute) {
        auto result = ax.copyAttributeValue(from, attribute);
        EXPECT_EQ(result.error, kAXErrorSuccess) << attribute;
        if (!result.value || !std::holds_alternative<AXElementRef>(*result.value))
            return nullptr;
        return std::get<AXElementRef>(*result.value);
    }
    std::vector<AXElementRef> children(const AXElementRef& of) {
        auto result = ax.copyAttributeValue(of, "AXChildren");
        EXPECT_EQ(result.error, kAXErrorSuccess);
        if (!result.value || !std::holds_alternative<std::vector<AXElementRef>>(*result.value))
            return {};
        return std::get<std::vector<AXElementRef>>(*result.value);
    }
    std::string text(const AXElementRef& of, const std::string& attribute) {
        auto result = ax.copyAttributeValue(of, attribute);
        if (result.error != kAXErrorSuccess || !result.value ||
            !std::holds_alternative<std::string>(*result.value))
            return "<none>";
        return std::get<std::string>(*result.value);
    }
    Rect frame(const AXElementRef& of) {
        Point position;
        Size size;
        auto p = ax.copyAttributeValue(of, "AXPosition");
        auto s = ax.copyAttributeValue(of, "AXSize");
        EXPECT_TRUE(p.value && axValueGetPoint(std::get<AXValue>(*p.value), position));
        EXPECT_TRUE(s.value && axValueGetSize(std::get<AXValue>(*s.value), size));
        return {position.x, position.y, size.width, size.height};
    }
    Rect barFrame(const std::string& key, int itemIndex = 0) {
        for (const auto& item : machine.menuBarLayout()) {
            if (item.key == key && item.itemIndex == itemIndex)
                return item.frame;
        }
        ADD_FAILURE() << key;
        return {};
    }
    // How much mock time a request takes, made from background work as the app makes it.
    template <class F>
    double timed(F request) {
        auto queue = loop.makeSerialQueue("test");
        TimePoint start{}, end{};
        queue->post([&] {
            start = loop.now();
            request();
            end = loop.now();
        });
        loop.runUntilIdle();
        return toSeconds(end - start);
    }

    ScratchFolder folder;
    MockRunLoop loop;
    Machine machine;
    SimAccessibility ax;
};

TEST_F(AccessibilityTreeTest, AppsListTheirStatusItemsWithTheirFrames) {
    auto beta = ax.createApplication(kBeta);
    EXPECT_EQ(text(beta, "AXRole"), "AXApplication");
    auto extras = element(beta, "AXExtrasMenuBar");
    ASSERT_TRUE(extras);
    EXPECT_EQ(text(extras, "AXRole"), "AXMenuBar");
    const auto items = children(extras);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(text(items[0], "AXRole"), "AXMenuBarItem");
    EXPECT_EQ(frame(items[0]), barFrame("com.maker.beta", 0)) << "in the order the app made them";
    EXPECT_EQ(frame(items[1]), barFrame("com.maker.beta", 1));
    EXPECT_EQ(text(items[0], "AXIdentifier"), "<none>");
}

TEST_F(AccessibilityTreeTest, ItemsTakenOffTheBarReportFramesAboveIt) {
    auto& mode = machine.desktop().assessmentMode();
    const auto id = mode.createAssertion(999);
    ASSERT_FALSE(mode.beginActivation(id, {{}, {"com.maker.alpha"}}));
    ASSERT_FALSE(mode.completeActivation(id, false));

    auto items = children(element(ax.createApplication(kBeta), "AXExtrasMenuBar"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(frame(items[0]).y, kOffBarY);
    auto alpha = children(element(ax.createApplication(kAlpha), "AXExtrasMenuBar"));
    EXPECT_EQ(frame(alpha.at(0)).y, 0) << "allowed and in /Applications: stays";
}

TEST_F(AccessibilityTreeTest, TheAgentGroupsItsSystemItemsBesideTheClock) {
    auto extras = element(ax.createApplication(kAgent), "AXExtrasMenuBar");
    const auto top = children(extras);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(text(top[0], "AXRole"), "AXGroup");
    const auto group = children(top[0]);
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(text(group[0], "AXIdentifier"), "com.apple.menuextra.battery") << "left to right";
    EXPECT_EQ(text(group[1], "AXIdentifier"), "com.apple.menuextra.wifi");
    EXPECT_EQ(frame(group[1]), barFrame("system-item:wifi"));

    EXPECT_EQ(text(top[1], "AXIdentifier"), "com.apple.menuextra.clock");
    EXPECT_EQ(frame(top[1]), barFrame(kClockKey));
    const auto inside = children(top[1]);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(text(inside[0], "AXRole"), "AXStaticText");
    EXPECT_EQ(text(inside[0], "AXIdentifier"), "<none>");
}

TEST_F(AccessibilityTreeTest, AppsWithoutItemsOrProcessAnswerErrors) {
    auto noItems = testing::testApp(450, "com.maker.windows", "Windows", std::nullopt, {});
    ASSERT_FALSE(machine.launchOtherApp(noItems));

    auto result = ax.copyAttributeValue(ax.createApplication(450), "AXExtrasMenuBar");
    EXPECT_NE(result.error, kAXErrorSuccess);
    EXPECT_FALSE(result.value);
    EXPECT_NE(ax.copyAttributeValue(ax.createApplication(4242), "AXRole").error, kAXErrorSuccess);

    auto item = children(element(ax.createApplication(kAlpha), "AXExtrasMenuBar")).at(0);
    ASSERT_FALSE(machine.quitOtherApp(kAlpha));
    EXPECT_EQ(ax.copyAttributeValue(item, "AXPosition").error, kAXErrorInvalidUIElement);
    EXPECT_EQ(ax.performAction(item, "AXPress"), kAXErrorInvalidUIElement);
}

TEST_F(AccessibilityTreeTest, WithoutPermissionEveryRequestIsRefused) {
    auto extras = element(ax.createApplication(kAlpha), "AXExtrasMenuBar");
    machine.setPermissions({.accessibility = false, .screenRecording = true});
    EXPECT_FALSE(ax.isProcessTrusted());
    EXPECT_EQ(ax.copyAttributeValue(extras, "AXChildren").error, kAXErrorAPIDisabled);
    EXPECT_EQ(ax.copyElementAtPosition(ax.createApplication(kAgent), 950, 10).error,
              kAXErrorAPIDisabled);

    EXPECT_FALSE(ax.isProcessTrustedWithPrompt());
    EXPECT_EQ(machine.accessibilityPrompts(), 1);
    machine.setPermissions({.accessibility = true, .screenRecording = true});
    EXPECT_TRUE(ax.isProcessTrustedWithPrompt());
    EXPECT_EQ(machine.accessibilityPrompts(), 1) << "no prompt once trusted";
    EXPECT_EQ(ax.copyAttributeValue(extras, "AXChildren").error, kAXErrorSuccess);
}

class SlowAppsTest : public AccessibilityTreeTest {
  protected:
    static DesktopConfig desktop() {
        DesktopConfig config = testing::testDesktop();
        config.apps[1].latencyMs = 40;   // alpha
        config.apps[2].hung = true;      // beta
        config.apps[3].latencyMs = 500;  // gamma: slower than the timeout the app sets
        return config;
    }
    SlowAppsTest() : AccessibilityTreeTest(desktop()) {}
};

TEST_F(SlowAppsTest, LatencyAndTimeoutsCostTimeOnTheRequestsTimeline) {
    AXCopyResult answer;
    auto alpha = ax.createApplication(kAlpha);
    EXPECT_NEAR(timed([&] { answer = ax.copyAttributeValue(alpha, "AXExtrasMenuBar"); }), 0.040,
                1e-9);
    EXPECT_EQ(answer.error, kAXErrorSuccess);

    auto beta = ax.createApplication(kBeta);
    EXPECT_NEAR(timed([&] { answer = ax.copyAttributeValue(beta, "AXRole"); }), 6.0, 1e-9)
        << "no timeout set: the system's default";
    EXPECT_EQ(answer.error, kAXErrorCannotComplete);
    ASSERT_EQ(ax.setMessagingTimeout(beta, 0.15f), kAXErrorSuccess);
    EXPECT_NEAR(timed([&] { answer = ax.copyAttributeValue(beta, "AXRole"); }), 0.15, 1e-6);
    EXPECT_EQ(answer.error, kAXErrorCannotComplete);

    auto gamma = ax.createApplication(403);
    ax.setMessagingTimeout(gamma, 0.15f);
    EXPECT_NEAR(timed([&] { answer = ax.copyAttributeValue(gamma, "AXExtrasMenuBar"); }), 0.15,
                1e-6);
    EXPECT_EQ(answer.error, kAXErrorCannotComplete) << "slower than the timeout";
}

// As on macOS, a timeout belongs to the element object it was set on: an element read through
// an application element starts with the system's default, and each object keeps its own.
TEST_F(SlowAppsTest, EveryElementObjectHasItsOwnTimeout) {
    auto alpha = ax.createApplication(kAlpha);
    auto extras = element(alpha, "AXExtrasMenuBar");
    auto again = element(alpha, "AXExtrasMenuBar");
    ASSERT_EQ(ax.setMessagingTimeout(alpha, 0.01f), kAXErrorSuccess);
    EXPECT_NEAR(timed([&] { ax.copyAttributeValue(extras, "AXChildren"); }), 0.040, 1e-9)
        << "the app answers in 40 ms, within the read element's default";
    ASSERT_EQ(ax.setMessagingTimeout(extras, 0.02f), kAXErrorSuccess);
    AXCopyResult answer;
    EXPECT_NEAR(timed([&] { answer = ax.copyAttributeValue(extras, "AXChildren"); }), 0.02, 1e-6);
    EXPECT_EQ(answer.error, kAXErrorCannotComplete);
    EXPECT_NEAR(timed([&] { answer = ax.copyAttributeValue(again, "AXChildren"); }), 0.040, 1e-9)
        << "another object for the same area keeps the default";
    EXPECT_EQ(answer.error, kAXErrorSuccess);
    EXPECT_NEAR(timed([&] { answer = ax.copyAttributeValue(alpha, "AXRole"); }), 0.01, 1e-6);
}

// An app that answers a number of requests (from its launch, whoever asks), then stalls.
TEST_F(SlowAppsTest, AnAppStallsAfterTheRequestsItAnswers) {
    DesktopConfig config = desktop();
    config.apps[1].latencyMs = 0;
    config.apps[1].stallsAfterRequests = 2;
    Machine stalling(loop, config, folder.path() / "stalling");
    SimAccessibility stallingAx(stalling.desktop());
    auto alpha = stallingAx.createApplication(kAlpha);
    std::vector<AXError> errors;
    for (int i = 0; i < 3; ++i)
        errors.push_back(stallingAx.copyAttributeValue(alpha, "AXRole").error);
    EXPECT_EQ(errors,
              (std::vector<AXError>{kAXErrorSuccess, kAXErrorSuccess, kAXErrorCannotComplete}));
}

}  // namespace
}  // namespace tuckly::sim
