// System items: locating them in the agent's tree, selecting them from the Control Center
// preferences and making their entries.

#include "menubar/system_items.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "menubar/accessibility_readers.h"
#include "menubar/discovery_fixture.h"

namespace tuckly::test {
namespace {

using ::testing::ElementsAre;

// The system's Accessibility, except that the Wi-Fi item reports a position that is no number.
class NonFiniteWifiPosition final : public Accessibility {
  public:
    // Keeps a reference, so the wrapped object must outlive this one.
    explicit NonFiniteWifiPosition(Accessibility& system) : system_(system) {}

    bool isProcessTrusted() override { return system_.isProcessTrusted(); }
    bool isProcessTrustedWithPrompt() override { return system_.isProcessTrustedWithPrompt(); }
    AXElementRef createApplication(pid_t pid) override { return system_.createApplication(pid); }
    AXError setMessagingTimeout(const AXElementRef& element, float seconds) override {
        return system_.setMessagingTimeout(element, seconds);
    }
    AXCopyResult copyAttributeValue(const AXElementRef& element,
                                    const std::string& attribute) override {
        // The real read runs first and only its value is replaced. The error stays as the system
        // gave it, so a successful read still looks successful but carries an x that is no number.
        AXCopyResult result = system_.copyAttributeValue(element, attribute);
        // The attribute is compared first, so the extra identifier read is made only for
        // positions. That read goes straight to the wrapped object.
        if (attribute == ax_attribute::kPosition &&
            axString(system_, element, ax_attribute::kIdentifier) == "com.apple.menuextra.wifi")
            result.value =
                AXValue{AXValueType::cgPoint, std::numeric_limits<double>::quiet_NaN(), 0};
        return result;
    }
    AXError performAction(const AXElementRef& element, const std::string& action) override {
        return system_.performAction(element, action);
    }
    AXElementResult copyElementAtPosition(const AXElementRef& application, float x,
                                          float y) override {
        return system_.copyElementAtPosition(application, x, y);
    }

  private:
    Accessibility& system_;
};

// The platform with its Accessibility replaced.
Platform withAccessibility(const Platform& p, Accessibility& accessibility) {
    // Carries each service over from p except Accessibility, so a field added to Platform has to
    // be added here as well. The replacement must outlive the returned Platform.
    return Platform{
        .dispatch = p.dispatch,
        .application = p.application,
        .alerts = p.alerts,
        .statusBar = p.statusBar,
        .workspace = p.workspace,
        .bundle = p.bundle,
        .fileManager = p.fileManager,
        .userDefaults = p.userDefaults,
        .notificationCenter = p.notificationCenter,
        .loginItems = p.loginItems,
        .log = p.log,
        .localization = p.localization,
        .screenCaptureAccess = p.screenCaptureAccess,
        .objcRuntime = p.objcRuntime,
        .images = p.images,
        .processLauncher = p.processLauncher,
        .eventMonitors = p.eventMonitors,
        .accessibility = accessibility,
        .preferences = p.preferences,
        .processInfo = p.processInfo,
        .windows = p.windows,
        .screens = p.screens,
        .windowList = p.windowList,
        .screenCapture = p.screenCapture,
        .panelHost = p.panelHost,
        .textMetrics = p.textMetrics,
        .hotKeys = p.hotKeys,
        .shared = p.shared,
    };
}

class SystemItemsTest : public DiscoveryTest {
  protected:
    // Returns the keys in the order in which the items were found, without sorting, so tests can
    // check the order of the agent's tree. The read runs on the scan queue.
    std::vector<std::string> locatedKeys(pid_t agentPid) {
        const auto located =
            onScanQueue([&] { return systemMenuBarItems(platform(), agentPid); }).value;
        std::vector<std::string> keys;
        for (const auto& item : located)
            keys.push_back(item.item.key);
        return keys;
    }
    std::vector<ScanEntry> entries() {
        return onScanQueue([&] { return systemItemEntries(platform()); }).value;
    }
};

TEST_F(SystemItemsTest, FindsTheAgentAndTheItemsInsideItsGroupButNotTheClock) {
    auto config = discoveryDesktop();
    // These are listed from the right edge of the bar inwards, so reading left to right gives the
    // reverse: volume, battery, wifi.
    config.systemItems = {"wifi", "battery", "volume"};
    boot(std::move(config));

    const auto agent = menuBarAgent(platform().workspace);
    ASSERT_TRUE(agent);
    EXPECT_EQ(agent->pid, kAgentPid);
    // The group holds the items left to right; the clock beside it matches no catalogue row.
    EXPECT_THAT(locatedKeys(kAgentPid), ElementsAre("volume", "battery", "wifi"));
    const auto located = onScanQueue([&] { return systemMenuBarItems(platform(), kAgentPid); });
    // Index 2 is the last of the three items from left to right, which is Wi-Fi.
    EXPECT_EQ(located.value[2].frame, barItem("system-item:wifi").frame);
    EXPECT_EQ(located.value[2].item.accessibilityIdentifier(), "com.apple.menuextra.wifi");

    EXPECT_TRUE(locatedKeys(401).empty()) << "not the agent: nothing to find";
}

TEST_F(SystemItemsTest, SelectsRowsWhoseValueIsAnIntegerWithBitTwo) {
    struct Case {
        const char* what;
        std::optional<PropertyValue> value;
        bool selected;
    };
    // Both the type and the bit count. 18 is 16 + 2 and is selected, 24 is 16 + 8 and is not, and
    // the text "18" and the real 18.0 are turned down although they spell the same number.
    const std::vector<Case> cases = {
        {"18: bits 16 and 2", PropertyValue(18), true},
        {"2", PropertyValue(2), true},
        {"8", PropertyValue(8), false},
        {"24: bits 16 and 8", PropertyValue(24), false},
        {"a string", PropertyValue("18"), false},
        {"a real", PropertyValue(18.0), false},
        {"missing", std::nullopt, false},
    };
    boot(discoveryDesktop());
    for (const auto& c : cases) {
        // One boot serves all the cases: each changes the stored value and scans again, so a
        // selection remembered from an earlier scan would fail here. An empty optional stands for
        // a missing value.
        machine().setControlCenterValue("WiFi", c.value);
        const auto keys = [&] {
            std::vector<std::string> k;
            for (const auto& entry : entries())
                k.push_back(entry.app.bundleID);
            return k;
        }();
        // Counting instead of searching also catches an item that is listed twice.
        EXPECT_EQ(std::count(keys.begin(), keys.end(), "system-item:wifi"), c.selected ? 1 : 0)
            << c.what;
    }
}

TEST_F(SystemItemsTest, EntriesFollowTheCatalogueWithFramesWhereLocated) {
    auto config = discoveryDesktop();
    // systemItems sets what the bar shows, controlCenter what the preferences select. Sound
    // appears only in the second. Battery comes before WiFi there, yet the entries below start
    // with Wi-Fi, so the order does not come from the preferences.
    config.systemItems = {"wifi", "battery"};
    // Selected but not in the bar: still listed, without frames.
    config.controlCenter = {
        {"Battery", PropertyValue(18)}, {"WiFi", PropertyValue(18)}, {"Sound", PropertyValue(2)}};
    boot(std::move(config));

    const auto list = entries();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].app.bundleID, "system-item:wifi");
    EXPECT_EQ(list[1].app.bundleID, "system-item:battery");
    EXPECT_EQ(list[2].app.bundleID, "system-item:volume");

    const BarApp& wifi = list[0].app;
    EXPECT_EQ(wifi.name, "Wi-Fi");
    EXPECT_EQ(wifi.pid, kAgentPid);
    EXPECT_EQ(wifi.itemCount, 1);
    ASSERT_TRUE(wifi.systemItem);
    EXPECT_EQ(wifi.systemItem->rawValue, 6);
    EXPECT_EQ(wifi.icon.kind, Image::Kind::symbol);
    EXPECT_EQ(wifi.icon.name, "wifi");
    EXPECT_EQ(wifi.icon.accessibilityDescription, "Wi-Fi");
    const Rect frame = barItem("system-item:wifi").frame;
    EXPECT_EQ(wifi.frames, std::vector<Rect>{frame});
    // A located item sorts by its right edge, the same measure that puts the rightmost app first
    // in the scan.
    EXPECT_EQ(list[0].sortKey, frame.maxX());

    EXPECT_TRUE(list[2].app.frames.empty());
    // With no frame there is no right edge; -1 places the item behind those whose edge is zero or
    // more.
    EXPECT_EQ(list[2].sortKey, -1);
    EXPECT_EQ(list[2].app.name, "Sound");
}

// A frame that is no number cannot place the item: it would give a sort key that breaks the
// ordering of the scan. The item is listed as one the bar does not show.
TEST_F(SystemItemsTest, AnItemWhoseFrameIsNotFiniteIsTakenAsNotOnTheBar) {
    boot(discoveryDesktop());
    // Must outlive the platform built on it in the next line.
    NonFiniteWifiPosition accessibility(platform().accessibility);
    Platform broken = withAccessibility(platform(), accessibility);

    // Calls systemItemEntries() directly, because entries() would read through the fixture's
    // unchanged platform.
    const auto list = onScanQueue([&] { return systemItemEntries(broken); }).value;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].app.bundleID, "system-item:wifi");
    EXPECT_TRUE(list[0].app.frames.empty());
    // Comparisons with a NaN are false both ways, so as a sort key it would seem equal to every
    // other key and leave the order undefined. The fixed -1 avoids that.
    EXPECT_EQ(list[0].sortKey, -1);
    EXPECT_EQ(list[1].app.frames, std::vector<Rect>{barItem("system-item:battery").frame})
        << "the other items keep their places";
}

TEST_F(SystemItemsTest, WithoutTheAgentEntriesHavePidZeroAndNoFrames) {
    boot(discoveryDesktop());
    // The agent quits after boot, so the preferences still select both items while there is no
    // process left to read them from.
    ASSERT_FALSE(machine().quitOtherApp(kAgentPid));

    EXPECT_FALSE(menuBarAgent(platform().workspace));
    const auto list = entries();
    ASSERT_EQ(list.size(), 2u);
    for (const auto& entry : list) {
        // Zero marks an agent that is not running. An agent that runs but cannot be read still
        // gives its own pid.
        EXPECT_EQ(entry.app.pid, 0);
        EXPECT_TRUE(entry.app.frames.empty());
        EXPECT_EQ(entry.sortKey, -1);
    }
}

}  // namespace
}  // namespace tuckly::test
