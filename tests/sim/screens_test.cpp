// The simulated displays, the window server's list and the shareable content: what the app
// learns about screens and windows, and that the list agrees with the menu bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim/desktop_file.h"
#include "sim/machine.h"
#include "sim/process/scratch_folder.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim/screens/menu_bar_renderer.h"
#include "sim/screens/sim_screen_capture.h"
#include "sim/screens/sim_screens.h"
#include "sim/screens/sim_window_list.h"
#include "sim/screens/window_server.h"
#include "sim/script/json_fields.h"
#include "sim_test_desktop.h"

namespace tuckly::sim {
namespace {

namespace key = window_info_key;

// The test desktop with a second display, right of the main one and 100 points higher, at
// scale 1 with a 25-point bar, and an ordinary app with a window.
DesktopConfig twoScreenDesktop() {
    DesktopConfig config = testing::testDesktop();
    config.screens.push_back(ScreenConfig{ScreenRect{1000, 100, 1280, 800}, 1, 25});
    AppConfig editor = testing::testApp(410, "com.maker.editor", "Editor",
                                        "/Applications/Editor.app/Contents/MacOS/Editor", {});
    editor.policy = ActivationPolicy::regular;
    config.apps.push_back(editor);
    config.toggleScreen = 1;
    return config;
}

const PropertyDictionary& dictionary(const PropertyValue& value) {
    const auto* entry = value.get<PropertyDictionary>();
    EXPECT_NE(entry, nullptr);
    static const PropertyDictionary empty;
    return entry ? *entry : empty;
}

double number(const PropertyDictionary& entry, const char* name) {
    const PropertyValue& value = entry.at(name);
    if (auto real = value.get<double>())
        return *real;
    return double(*value.get<std::int64_t>());
}

class ScreensTest : public ::testing::Test {
  protected:
    ScreensTest() : machine(loop, twoScreenDesktop(), folder.path()) {}

    // What a process's requests are counted on.
    ProcessActivity& process(pid_t pid) {
        return machine.desktop().activity().of(pid, "Tuckly", true);
    }

    ScratchFolder folder;
    MockRunLoop loop;
    Machine machine;
};

TEST_F(ScreensTest, ScreensAreListedInTheConfiguredOrderWithTheirBarsLeftOut) {
    SimScreens screens(machine.desktop());
    const std::vector<Screen> list = screens.screens();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], (Screen{{0, 0, 1000, 700}, {0, 0, 1000, 676}, 2}));
    EXPECT_EQ(list[1], (Screen{{1000, 100, 1280, 800}, {1000, 100, 1280, 775}, 1}));
}

TEST_F(ScreensTest, TheToggleButtonIsOnTheConfiguredScreen) {
    AppProcess& app = machine.launchApp();
    auto toggle = app.platform().statusBar.statusItemWithLength(StatusBar::kSquareItemLength);
    ASSERT_NE(toggle->button(), nullptr);
    const std::optional<Screen> screen = toggle->button()->windowScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->frame, (ScreenRect{1000, 100, 1280, 800}));
    EXPECT_EQ(screen->backingScaleFactor, 1);
}

TEST_F(ScreensTest, TheWindowListRunsFrontToBackFromMenusToDocuments) {
    const std::vector<BarItem> layout = machine.menuBarLayout();
    const BarItem alpha = *std::find_if(layout.begin(), layout.end(), [](const BarItem& item) {
        return item.key == "com.maker.alpha" && item.screen == 0;
    });
    machine.desktop().appMenus().open({401, alpha.key, 0, appMenuFrame(alpha.frame)});

    SimWindowList windowList(machine.desktop(), process(900));
    const auto info = windowList.copyWindowInfo(
        window_list_option::onScreenOnly | window_list_option::excludeDesktopElements,
        kNullWindowID);
    ASSERT_TRUE(info);
    const PropertyArray& windows = *info->get<PropertyArray>();

    std::vector<std::int64_t> layers;
    for (const PropertyValue& window : windows)
        layers.push_back(dictionary(window).at(key::layer).get<std::int64_t>()[0]);
    EXPECT_TRUE(std::is_sorted(layers.rbegin(), layers.rend())) << "front to back by level";
    ASSERT_EQ(layers.front(), kPopUpMenuWindowLayer);
    EXPECT_EQ(number(dictionary(windows.front()), key::ownerPID), 401);

    // One status-item window per item on each bar, owned by the item's app.
    const auto statusItems = std::count(layers.begin(), layers.end(), kStatusWindowLayer);
    EXPECT_EQ(std::size_t(statusItems), machine.menuBarItems().size());
    for (const PropertyValue& window : windows) {
        const PropertyDictionary& entry = dictionary(window);
        if (number(entry, key::layer) != kStatusWindowLayer)
            continue;
        const PropertyDictionary& bounds = *entry.at(key::bounds).get<PropertyDictionary>();
        const Point centre{number(bounds, key::boundsX) + number(bounds, key::boundsWidth) / 2,
                           number(bounds, key::boundsY) + 1};
        const auto owner = std::find_if(layout.begin(), layout.end(), [&](const BarItem& item) {
            return item.onBar && item.frame.contains(centre);
        });
        ASSERT_NE(owner, layout.end());
        EXPECT_EQ(number(entry, key::ownerPID), owner->owner);
        EXPECT_EQ(number(entry, key::alpha), 1);
    }

    // Then each screen's menu bar, owned by the window server, then the document window.
    std::vector<const PropertyDictionary*> bars;
    for (const PropertyValue& window : windows) {
        const PropertyDictionary& entry = dictionary(window);
        if (entry.count(key::name) && *entry.at(key::name).get<std::string>() == "Menubar")
            bars.push_back(&entry);
    }
    ASSERT_EQ(bars.size(), 2u);
    const PropertyDictionary& second = *bars[1]->at(key::bounds).get<PropertyDictionary>();
    EXPECT_EQ(number(second, key::boundsX), 1000);
    EXPECT_EQ(number(second, key::boundsY), -200);  // 700 - (100 + 800)
    EXPECT_EQ(number(second, key::boundsWidth), 1280);
    EXPECT_EQ(number(second, key::boundsHeight), 25);
    EXPECT_EQ(number(*bars[0], key::ownerPID), kWindowServerPid);

    const PropertyDictionary& last = dictionary(windows.back());
    EXPECT_EQ(number(last, key::ownerPID), 410);
    EXPECT_EQ(*last.at(key::name).get<std::string>(), "Editor");
}

TEST_F(ScreensTest, ShareableContentNeedsTheScreenRecordingPermission) {
    SimScreenCapture capture(machine.desktop(), process(900));
    auto content = capture.shareableContent(false, true);
    ASSERT_TRUE(std::holds_alternative<ShareableContent>(content));
    const auto& windows = std::get<ShareableContent>(content).windows;
    const auto bars = std::count_if(windows.begin(), windows.end(), [](const ShareableWindow& w) {
        return w.title == std::optional<std::string>("Menubar");
    });
    EXPECT_EQ(bars, 2);

    machine.setPermissions({true, false});
    content = capture.shareableContent(false, true);
    ASSERT_TRUE(std::holds_alternative<PlatformError>(content));
    EXPECT_EQ(std::get<PlatformError>(content).localizedDescription, kCaptureDeclinedText);
}

// The first "Menubar" window of the capture's shareable content, as the system hands it out.
ShareableWindow firstMenuBar(SimScreenCapture& capture) {
    auto content = capture.shareableContent(false, true);
    for (const ShareableWindow& window : std::get<ShareableContent>(content).windows) {
        if (window.title == std::optional<std::string>("Menubar"))
            return window;
    }
    ADD_FAILURE() << "no menu-bar window";
    return {};
}

TEST_F(ScreensTest, CaptureFaultsAnswerWithAnErrorOrLate) {
    SimScreenCapture capture(machine.desktop(), process(900));
    const DesktopIndependentWindowFilter bar{firstMenuBar(capture)};

    FaultConfig faults;
    faults.captureFails = true;
    machine.setFaults(faults);
    auto image = capture.captureImage(bar, {2000, 48, false, std::nullopt});
    ASSERT_TRUE(std::holds_alternative<PlatformError>(image));
    EXPECT_EQ(std::get<PlatformError>(image).localizedDescription, kCaptureFailedText);

    faults = FaultConfig{};
    faults.captureDelaySeconds = 1.5;
    machine.setFaults(faults);
    TimePoint answeredAt{};
    loop.postBackground([&] {
        image = capture.captureImage(bar, {2000, 48, false, std::nullopt});
        answeredAt = loop.now();
    });
    loop.runUntilIdle();
    ASSERT_TRUE(std::holds_alternative<Bitmap>(image));
    EXPECT_EQ(std::get<Bitmap>(image).width, 2000);
    EXPECT_DOUBLE_EQ(toSeconds(answeredAt), 1.5);

    // A size no display has.
    machine.setFaults(FaultConfig{});
    image = capture.captureImage(bar, {0, 48, false, std::nullopt});
    EXPECT_TRUE(std::holds_alternative<PlatformError>(image));
}

// Status items are windows of their own apps over the "Menubar" window, and a capture draws
// exactly the windows its filter names: the bar alone is an empty bar, the bar with the
// status-level windows over it is what the person sees.
TEST_F(ScreensTest, ACaptureDrawsExactlyTheWindowsItsFilterNames) {
    SimScreenCapture capture(machine.desktop(), process(900));
    const auto content = std::get<ShareableContent>(capture.shareableContent(false, true));
    ASSERT_EQ(content.displays.size(), 2u);
    const ShareableDisplay& main = content.displays[0];
    EXPECT_EQ(main.frame, (Rect{0, 0, 1000, 700}));
    EXPECT_EQ(content.displays[1].frame, (Rect{1000, -200, 1280, 800}));
    ShareableWindow bar;
    std::vector<ShareableWindow> items;
    for (const ShareableWindow& window : content.windows) {
        if (window.title == std::optional<std::string>("Menubar") && window.frame.x == 0)
            bar = window;
        else if (window.windowLayer == kStatusWindowLayer && window.frame.y == 0 &&
                 window.frame.x < main.frame.width)
            items.push_back(window);
    }
    ASSERT_TRUE(bar.handle);
    ASSERT_GE(items.size(), 2u);

    const Bitmap seen = renderScreenMenuBar(machine.desktop(), 0);
    const StreamConfiguration size{seen.width, seen.height, false,
                                   Rect{0, 0, bar.frame.width, bar.frame.height}};
    auto capturedWith = [&](const ContentFilter& filter) {
        auto image = capture.captureImage(filter, size);
        EXPECT_TRUE(std::holds_alternative<Bitmap>(image));
        return std::holds_alternative<Bitmap>(image) ? std::get<Bitmap>(image) : Bitmap();
    };

    const Bitmap alone = capturedWith(DesktopIndependentWindowFilter{bar});
    ASSERT_EQ(alone.pixels.size(), seen.pixels.size());
    for (std::size_t i = 0; i < alone.pixels.size(); i += 4)
        ASSERT_EQ(alone.pixels[i], kBarBackground[0]) << "the bar alone has no items";

    DisplayFilter withItems{main, {bar}};
    withItems.includedWindows.insert(withItems.includedWindows.end(), items.begin(), items.end());
    EXPECT_EQ(capturedWith(withItems), seen);

    // Without the "Menubar" window only the items draw, over nothing.
    const Bitmap itemsOnly = capturedWith(DisplayFilter{main, items});
    ASSERT_FALSE(itemsOnly.empty());
    EXPECT_EQ(itemsOnly.pixels[3], 0);
    EXPECT_NE(itemsOnly, alone);

    // A display or window not handed out by this service is refused.
    DisplayFilter foreign{main, {bar}};
    foreign.display.handle = nullptr;
    auto image = capture.captureImage(foreign, size);
    ASSERT_TRUE(std::holds_alternative<PlatformError>(image));
    EXPECT_EQ(std::get<PlatformError>(image).localizedDescription,
              screen_capture_error::invalidFilter);
}

// The filter takes the SCWindow object: a window described by its fields alone, or one handed
// out to another process, is refused; the handle, not the fields beside it, names the window.
TEST_F(ScreensTest, ACaptureTakesOnlyAWindowItsContentHandedOut) {
    SimScreenCapture capture(machine.desktop(), process(900));
    SimScreenCapture otherProcess(machine.desktop(), process(901));
    const ShareableWindow bar = firstMenuBar(capture);
    const StreamConfiguration size{2000, 48, false, std::nullopt};
    ASSERT_TRUE(bar.handle);
    ASSERT_TRUE(std::holds_alternative<Bitmap>(
        capture.captureImage(DesktopIndependentWindowFilter{bar}, size)));

    ShareableWindow copied = bar;
    copied.handle = nullptr;
    ShareableWindow foreign = bar;
    foreign.handle = firstMenuBar(otherProcess).handle;
    for (const ShareableWindow& window : {copied, foreign}) {
        auto image = capture.captureImage(DesktopIndependentWindowFilter{window}, size);
        ASSERT_TRUE(std::holds_alternative<PlatformError>(image));
        EXPECT_EQ(std::get<PlatformError>(image).localizedDescription,
                  screen_capture_error::invalidFilter);
    }

    // Fields changed beside the handle change nothing: the handle's window is drawn.
    ShareableWindow renamed = bar;
    renamed.windowID = 4242;
    auto image = capture.captureImage(DesktopIndependentWindowFilter{renamed}, size);
    ASSERT_TRUE(std::holds_alternative<Bitmap>(image));
    EXPECT_EQ(std::get<Bitmap>(image),
              std::get<Bitmap>(capture.captureImage(DesktopIndependentWindowFilter{bar}, size)));

    // A window that has left the screen since the answer is gone.
    auto content = capture.shareableContent(false, true);
    machine.desktop().shownWindows().orderFront([] {
        ShownWindow panel;
        panel.kind = ShownWindowKind::panel;
        panel.number = 1;
        panel.frame = {100, 500, 200, 40};
        panel.level = 26;
        panel.owner = 500;
        return panel;
    }());
    content = capture.shareableContent(false, true);
    ShareableWindow shownPanel;
    for (const ShareableWindow& window : std::get<ShareableContent>(content).windows) {
        if (window.frame.width == 200 && window.frame.height == 40)
            shownPanel = window;
    }
    ASSERT_TRUE(shownPanel.handle);
    machine.desktop().shownWindows().orderOut(500, ShownWindowKind::panel, 1);
    image = capture.captureImage(DesktopIndependentWindowFilter{shownPanel},
                                 {10, 10, false, std::nullopt});
    ASSERT_TRUE(std::holds_alternative<PlatformError>(image));
    EXPECT_EQ(std::get<PlatformError>(image).localizedDescription, kWindowGoneText);
}

TEST(ShiftingItemsTest, AnAppsItemsMoveOnEveryOtherReadAndTakeTheirLeftNeighboursAlong) {
    ScratchFolder folder;
    MockRunLoop loop;
    DesktopConfig config = testing::testDesktop();
    config.apps[2].shiftPoints = 3;  // Beta: Alpha is right of it, Gamma and bare left of it
    Machine machine(loop, config, folder.path());

    auto xOf = [&](const std::string& key) {
        for (const BarItem& item : machine.menuBarItems()) {
            if (item.key == key)
                return item.frame.x;
        }
        return -1.0;
    };
    const double alpha = xOf("com.maker.alpha");
    const double beta = xOf("com.maker.beta");
    const double bare = xOf("process:bare");

    machine.desktop().noteStatusItemsRead(402);
    EXPECT_EQ(xOf("com.maker.alpha"), alpha);
    EXPECT_EQ(xOf("com.maker.beta"), beta - 3);
    EXPECT_EQ(xOf("process:bare"), bare - 3);

    machine.desktop().noteStatusItemsRead(401);  // another app's reads change nothing
    EXPECT_EQ(xOf("com.maker.beta"), beta - 3);
    machine.desktop().noteStatusItemsRead(402);
    EXPECT_EQ(xOf("com.maker.beta"), beta);
}

TEST(ScreenDesktopFileTest, PicturesShiftsAndCaptureFaultsAreRead) {
    const DesktopConfig config = desktopFromJson(nlohmann::json::parse(R"({
        "apps": [{"pid": 401, "name": "Figure", "shiftPoints": 2.5,
                  "items": [{"picture": "text:42%"}, {"picture": "diamond"}, {"picture": "edge"}]}],
        "faults": {"captureFails": true, "captureDelaySeconds": 0.75}})"));
    ASSERT_EQ(config.apps.size(), 1u);
    EXPECT_EQ(config.apps[0].shiftPoints, 2.5);
    EXPECT_EQ(config.apps[0].items[0].picture, std::optional<std::string>("text:42%"));
    EXPECT_TRUE(config.faults.captureFails);
    EXPECT_EQ(config.faults.captureDelaySeconds, 0.75);

    for (const char* bad :
         {R"({"apps": [{"pid": 1, "name": "A", "items": [{"picture": "star"}]}]})",
          R"({"apps": [{"pid": 1, "name": "A", "shiftPoints": -1}]})",
          R"({"faults": {"captureDelaySeconds": -0.5}})"}) {
        EXPECT_THROW(desktopFromJson(nlohmann::json::parse(bad)), InputError) << bad;
    }
}

}  // namespace
}  // namespace tuckly::sim
