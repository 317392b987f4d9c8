// The inventory scan over the simulated menu bar: which apps are candidates, their keys and
// frames, the order, the system items, and how slow or silent apps affect it.

#include "menubar/menu_bar_scanner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "menubar/accessibility_readers.h"
#include "menubar/discovery_fixture.h"

namespace tuckly::test {
namespace {

using ::testing::ElementsAre;

class MenuBarScannerTest : public DiscoveryTest {};

TEST_F(MenuBarScannerTest, SkipsItselfSystemAppsProhibitedAppsAndAppsWithoutIdentity) {
    auto prohibited = barApp(403, "com.maker.daemon", "Daemon", {14});
    prohibited.policy = ActivationPolicy::prohibited;
    auto prohibitedBare =
        sim::testing::testApp(404, std::nullopt, "bgtool", "/usr/bin/bgtool", {14});
    prohibitedBare.policy = ActivationPolicy::prohibited;
    auto regular = barApp(405, "com.maker.regular", "Regular", {14});
    regular.policy = ActivationPolicy::regular;
    boot(discoveryDesktop({
        barApp(401, "com.maker.alpha", "Alpha", {20}),
        barApp(402, "com.apple.TextInputMenuAgent", "TextInput", {18}),
        prohibited,
        prohibitedBare,
        regular,
        sim::testing::testApp(406, std::nullopt, "ghost", std::nullopt, {16}),
    }));
    // Tuckly's own status item is on the bar too, and must not be listed.
    auto toggle = platform().statusBar.statusItemWithLength(-2);

    const auto keys = keysOf(scan());
    EXPECT_THAT(keys, ::testing::UnorderedElementsAre("com.maker.alpha", "process:bgtool",
                                                      "com.maker.regular", "system-item:wifi",
                                                      "system-item:battery"));
}

TEST_F(MenuBarScannerTest, ListsAppsWithoutBundleIdentifierUnderTheirExecutableName) {
    boot(discoveryDesktop(
        {sim::testing::testApp(404, std::nullopt, "", "/usr/local/bin/syncd", {12})}));

    const BarApp app = entryOf(scan(), "process:syncd");
    EXPECT_EQ(app.name, "process:syncd") << "no localized name: the key stands in";
    EXPECT_EQ(app.pid, 404);
    EXPECT_FALSE(app.systemItem);
}

TEST_F(MenuBarScannerTest, BuildsEachAppFromItsItemsInReadOrder) {
    boot(discoveryDesktop({barApp(402, "com.maker.beta", "Beta", {10, 16, 0})}));

    const BarApp beta = entryOf(scan(), "com.maker.beta");
    EXPECT_EQ(beta.name, "Beta");
    EXPECT_EQ(beta.pid, 402);
    EXPECT_EQ(beta.itemCount, 3) << "a zero-sized item still counts";
    ASSERT_EQ(beta.frames.size(), 3u);
    EXPECT_EQ(beta.frames[0], barItem("com.maker.beta", 0).frame);
    EXPECT_EQ(beta.frames[1], barItem("com.maker.beta", 1).frame);
    EXPECT_EQ(beta.frames[2].width, 0) << "kept, not filtered";
    EXPECT_EQ(beta.icon.kind, Image::Kind::applicationIcon);
    EXPECT_EQ(beta.icon.name, "com.maker.beta") << "the app's own icon";
}

TEST_F(MenuBarScannerTest, OrdersRightmostFirstWithSystemItemsByPosition) {
    // Launch order puts alpha right of beta; wide items put their right edges far apart.
    boot(discoveryDesktop({barApp(401, "com.maker.alpha", "Alpha", {300}),
                           barApp(402, "com.maker.beta", "Beta", {20, 200})}));

    const auto apps = scan();
    EXPECT_THAT(keysOf(apps), ElementsAre("system-item:wifi", "system-item:battery",
                                          "com.maker.alpha", "com.maker.beta"));
    for (std::size_t i = 1; i < apps.size(); ++i) {
        auto right = [](const BarApp& app) {
            double edge = 0;
            for (const auto& frame : app.frames)
                edge = std::max(edge, frame.maxX());
            return edge;
        };
        EXPECT_GT(right(apps[i - 1]), right(apps[i]));
    }
}

TEST_F(MenuBarScannerTest, WithoutCandidatesOnlySystemItemsAreListed) {
    boot(discoveryDesktop());

    const auto apps = scan();
    ASSERT_THAT(keysOf(apps), ElementsAre("system-item:wifi", "system-item:battery"));
    EXPECT_EQ(apps[0].frames, std::vector<Rect>{barItem("system-item:wifi").frame});
    EXPECT_EQ(apps[0].pid, kAgentPid);
}

TEST_F(MenuBarScannerTest, WithoutPermissionOnlySystemItemsFromPreferencesRemain) {
    auto config = discoveryDesktop({barApp(401, "com.maker.alpha", "Alpha", {20})});
    config.permissions.accessibility = false;
    // Nothing is located: both sort at -1 and keep the catalogue order.
    boot(std::move(config));

    const auto apps = scan();
    ASSERT_THAT(keysOf(apps), ElementsAre("system-item:wifi", "system-item:battery"));
    for (const auto& app : apps) {
        EXPECT_TRUE(app.frames.empty()) << app.bundleID;
        EXPECT_EQ(app.pid, kAgentPid) << "the agent runs; only reading it fails";
    }
}

TEST_F(MenuBarScannerTest, SilentAppsAreLeftOutAndQuitAppsAnswerNothing) {
    auto hung = barApp(402, "com.maker.hung", "Hung", {20});
    hung.hung = true;
    boot(discoveryDesktop({barApp(401, "com.maker.alpha", "Alpha", {20}), hung,
                           barApp(403, "com.maker.gone", "Gone", {20})}));
    Platform& p = platform();
    // Read the status-item area of "gone", then let it quit before its items are read.
    const auto extras = onScanQueue([&] {
                            auto app = p.accessibility.createApplication(403);
                            return p.accessibility.copyAttributeValue(app, "AXExtrasMenuBar");
                        }).value;
    ASSERT_EQ(extras.error, kAXErrorSuccess);
    ASSERT_FALSE(machine().quitOtherApp(403));
    const auto children = onScanQueue([&] {
                              return p.accessibility.copyAttributeValue(
                                  std::get<AXElementRef>(*extras.value), "AXChildren");
                          }).value;
    EXPECT_NE(children.error, kAXErrorSuccess);

    EXPECT_THAT(keysOf(scan()),
                ElementsAre("system-item:wifi", "system-item:battery", "com.maker.alpha"));
}

TEST_F(MenuBarScannerTest, AScanTakesAsLongAsItsSlowestAppNotTheSum) {
    std::vector<sim::AppConfig> apps;
    for (int i = 0; i < 5; ++i) {
        auto app = barApp(401 + i, "com.maker.app" + std::to_string(i), "App" + std::to_string(i),
                          {20, 20});
        app.latencyMs = 10.0 * (i + 1);
        apps.push_back(app);
    }
    auto hung = barApp(410, "com.maker.hung", "Hung", {20});
    hung.hung = true;
    apps.push_back(hung);
    boot(discoveryDesktop(apps));

    // The slowest app alone: the extras area, its children, then position and size of each.
    const auto slowest = onScanQueue([&] { return menuBarItems(platform(), 405); });
    EXPECT_EQ(slowest.value.size(), 2u);
    EXPECT_NEAR(slowest.seconds, 6 * 0.050, 1e-9);
    const auto silent = onScanQueue([&] { return menuBarItems(platform(), 410); });
    EXPECT_TRUE(silent.value.empty());
    EXPECT_NEAR(silent.seconds, kMessagingTimeoutSeconds, 1e-6) << "one request, timed out";

    const auto whole = onScanQueue([&] { return scanMenuBar(platform()); });
    EXPECT_EQ(whole.value.size(), 7u);
    EXPECT_NEAR(whole.seconds, slowest.seconds, 1e-6)
        << "the apps are read at once; the agent and the hung app take less";
}

// A messaging timeout covers one element object only, so every element read gets the app's
// own: an app that answers its first requests and then stalls costs the short timeout for each
// request it leaves unanswered, never the system's 6 s default.
TEST_F(MenuBarScannerTest, AnAppThatStallsCostsTheShortTimeoutOnEveryElementRead) {
    struct Case {
        int answered;  // requests answered before the app stalls
        double seconds;
        std::size_t items;
    };
    const double request = 0.010;
    const double timeout = kMessagingTimeoutSeconds;
    for (const Case& c : {
             Case{0, timeout, 0},                    // the application element's request
             Case{1, request + timeout, 0},          // the status-item area's children
             Case{2, 2 * request + 4 * timeout, 2},  // each item's position and size
             Case{3, 3 * request + 3 * timeout, 2},
         }) {
        auto stalling = barApp(402, "com.maker.stalling", "Stalling", {20, 20});
        stalling.latencyMs = request * 1000;
        stalling.stallsAfterRequests = c.answered;
        boot(discoveryDesktop({stalling}));
        const auto read = onScanQueue([&] { return menuBarItems(platform(), 402); });
        EXPECT_NEAR(read.seconds, c.seconds, 1e-6) << "answers " << c.answered;
        EXPECT_EQ(read.value.size(), c.items) << "answers " << c.answered;
    }
}

TEST_F(MenuBarScannerTest, TheScanQueueIsOneQueueMadeOnFirstUse) {
    boot(discoveryDesktop());
    EXPECT_EQ(scanQueue(platform()), scanQueue(platform()));
}

}  // namespace
}  // namespace tuckly::test
