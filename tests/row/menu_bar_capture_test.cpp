// Photographing the menu bar: which window is captured, at what size, what happens on errors
// and without permission, and how the completion is delivered.

#include "row/menu_bar_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/runloop/mock_run_loop.h"
#include "sim/runloop/process_dispatch.h"

namespace tuckly {
namespace {

constexpr int kMainMenuLevel = 24;

class FixedAccess final : public ScreenCaptureAccess {
  public:
    bool granted = true;
    bool preflight() override { return granted; }
    bool request() override { return granted; }
};

class FixedScreens final : public Screens {
  public:
    std::vector<Screen> list;
    std::vector<Screen> screens() override { return list; }
};

class RecordingLog final : public SystemLog {
  public:
    std::vector<std::string> lines;
    void log(const std::string& message) override { lines.push_back(message); }
};

class SystemObject final : public ShareableObjectHandle {};

// The system's capture service with fixed answers, recording what it was asked. As the system
// does, it captures only windows and displays whose objects its content handed out.
class ScriptedCapture final : public ScreenCapture {
  public:
    std::variant<ShareableContent, PlatformError> content = ShareableContent{};
    std::optional<PlatformError> captureError;
    int contentRequests = 0;
    std::vector<DisplayFilter> filters;
    std::vector<StreamConfiguration> configurations;

    std::variant<ShareableContent, PlatformError> shareableContent(bool excludingDesktop,
                                                                   bool onScreenOnly) override {
        ++contentRequests;
        EXPECT_FALSE(excludingDesktop);
        EXPECT_TRUE(onScreenOnly);
        return content;
    }
    std::variant<Bitmap, PlatformError> captureImage(
        const ContentFilter& filter, const StreamConfiguration& configuration) override {
        const auto* display = std::get_if<DisplayFilter>(&filter);
        EXPECT_TRUE(display) << "the bar is captured with the windows over it";
        if (!display)
            return PlatformError{"not a display filter"};
        filters.push_back(*display);
        configurations.push_back(configuration);
        if (!handedOut(*display))
            return PlatformError{"not a window of the shareable content"};
        if (captureError)
            return *captureError;
        return Bitmap(configuration.width, configuration.height);
    }

  private:
    bool handedOut(const DisplayFilter& filter) const {
        const auto* answer = std::get_if<ShareableContent>(&content);
        if (!answer || !filter.display.handle ||
            std::none_of(
                answer->displays.begin(), answer->displays.end(),
                [&](const ShareableDisplay& d) { return d.handle == filter.display.handle; }))
            return false;
        return std::all_of(filter.includedWindows.begin(), filter.includedWindows.end(),
                           [&](const ShareableWindow& window) {
                               return window.handle &&
                                      std::any_of(answer->windows.begin(), answer->windows.end(),
                                                  [&](const ShareableWindow& w) {
                                                      return w.handle == window.handle;
                                                  });
                           });
    }
};

ShareableWindow window(std::uint32_t id, std::optional<std::string> title, Rect frame,
                       int layer = kMainMenuLevel) {
    ShareableWindow shared{id, std::move(title), frame, true, std::make_shared<SystemObject>()};
    shared.windowLayer = layer;
    return shared;
}

ShareableWindow statusItem(std::uint32_t id, Rect frame) {
    return window(id, std::nullopt, frame, kStatusWindowLevel);
}

BarApp appWithFrames(const std::string& key, std::vector<Rect> frames) {
    BarApp app;
    app.bundleID = key;
    app.name = key;
    app.itemCount = int(frames.size());
    app.frames = std::move(frames);
    return app;
}

// A 1512 x 982 main display at scale 2 and, right of it, a 1920 x 1080 display at scale 1
// whose top edge lies 298 points above the main display's (bottom-left y 200).
const Screen kMain{{0, 0, 1512, 982}, {0, 0, 1512, 958}, 2};
const Screen kSecond{{1512, 200, 1920, 1080}, {1512, 200, 1920, 1055}, 1};

// The shareable content of the two displays above with these windows.
ShareableContent onDisplays(std::vector<ShareableWindow> windows) {
    return ShareableContent{
        std::move(windows),
        {ShareableDisplay{1, {0, 0, 1512, 982}, std::make_shared<SystemObject>()},
         ShareableDisplay{2, {1512, -298, 1920, 1080}, std::make_shared<SystemObject>()}}};
}

class MenuBarCaptureTest : public ::testing::Test {
  protected:
    MenuBarCaptureTest() : dispatch(loop) { screens.list = {kMain, kSecond}; }

    CaptureServices services() { return {access, screens, capture, dispatch, log}; }

    // Runs captureGlyphs and every piece of work it starts; the maps completion received.
    std::vector<ShotMap> runCapture(std::vector<BarApp> candidates, std::optional<Screen> toggle) {
        auto received = std::make_shared<std::vector<ShotMap>>();
        captureGlyphs(services(), std::move(candidates), toggle,
                      [received](ShotMap shots) { received->push_back(std::move(shots)); });
        loop.runUntilIdle();
        return *received;
    }

    sim::MockRunLoop loop;
    sim::ProcessDispatch dispatch;
    FixedAccess access;
    FixedScreens screens;
    ScriptedCapture capture;
    RecordingLog log;
    std::vector<BarApp> apps{appWithFrames("com.maker.alpha", {{1400, 0, 30, 24}})};
};

TEST_F(MenuBarCaptureTest, WithoutPermissionOrAppsCompletesAtOnceWithoutCapturing) {
    for (bool granted : {false, true}) {
        access.granted = granted;
        std::vector<BarApp> candidates = granted ? std::vector<BarApp>{} : apps;
        int calls = 0;
        bool emptyMap = false;
        captureGlyphs(services(), candidates, kMain, [&](ShotMap shots) {
            ++calls;
            emptyMap = shots.empty();
        });
        EXPECT_EQ(calls, 1) << "granted " << granted;  // before captureGlyphs returned
        EXPECT_TRUE(emptyMap);
        loop.runUntilIdle();
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(capture.contentRequests, 0);
    EXPECT_TRUE(capture.configurations.empty());
}

TEST_F(MenuBarCaptureTest, CompletesOnceOnTheMainQueueAfterReturning) {
    capture.content = onDisplays({window(1, "Menubar", {0, 0, 1512, 24})});
    int calls = 0;
    captureGlyphs(services(), apps, kMain, [&](ShotMap) {
        EXPECT_TRUE(loop.isMainThread());
        ++calls;
    });
    EXPECT_EQ(calls, 0);
    loop.runUntilIdle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(capture.configurations.size(), 1u);
}

TEST_F(MenuBarCaptureTest, TheTogglesScreenIsSearchedFirst) {
    // The second display lies 298 points above the main one in top-left space.
    capture.content = onDisplays(
        {window(1, "Menubar", {0, 0, 1512, 24}), window(2, "Menubar", {1512, -298, 1920, 25})});

    runCapture(apps, kSecond);
    ASSERT_EQ(capture.filters.size(), 1u);
    ASSERT_EQ(capture.filters[0].includedWindows.size(), 1u);
    EXPECT_EQ(capture.filters[0].includedWindows[0].windowID, 2u);
    EXPECT_EQ(capture.filters[0].display.displayID, 2u);
    // The filter holds the very objects the content handed out, not copies of their fields.
    const ShareableContent& content = std::get<ShareableContent>(capture.content);
    EXPECT_EQ(capture.filters[0].includedWindows[0].handle, content.windows[1].handle);
    EXPECT_EQ(capture.filters[0].display.handle, content.displays[1].handle);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(capture.configurations[0].width, 1920);  // at the second display's scale 1
    EXPECT_EQ(capture.configurations[0].height, 25);
    EXPECT_EQ(capture.configurations[0].sourceRect, (Rect{0, 0, 1920, 25}));

    runCapture(apps, std::nullopt);  // no toggle screen: the system's order decides
    ASSERT_EQ(capture.filters.size(), 2u);
    EXPECT_EQ(capture.filters[1].includedWindows[0].windowID, 1u);
    EXPECT_EQ(capture.filters[1].display.displayID, 1u);
}

// The items are windows of their own apps at the status level, not part of the "Menubar"
// window: the capture names the bar and every status-level window over it, and nothing else.
TEST_F(MenuBarCaptureTest, TheBarIsCapturedWithTheStatusItemsOverIt) {
    capture.content = onDisplays({
        statusItem(10, {1400, 0, 30, 24}),
        statusItem(11, {1370, 0, 30, 24}),
        statusItem(12, {1600, -298, 30, 25}),                // on the other display's bar
        statusItem(13, {300, 400, 30, 24}),                  // status level, away from the bar
        window(14, "Notes", {100, 10, 600, 400}, 0),         // an ordinary window under the bar
        window(15, std::nullopt, {1390, 20, 80, 200}, 101),  // a menu open below an item
        window(1, "Menubar", {0, 0, 1512, 24}),
        window(2, "Menubar", {1512, -298, 1920, 25}),
    });
    runCapture(apps, kMain);
    ASSERT_EQ(capture.filters.size(), 1u);
    std::vector<std::uint32_t> included;
    for (const ShareableWindow& shared : capture.filters[0].includedWindows)
        included.push_back(shared.windowID);
    EXPECT_EQ(included, (std::vector<std::uint32_t>{1, 10, 11}));
    EXPECT_EQ(capture.filters[0].display.displayID, 1u);
    EXPECT_EQ(capture.configurations[0].sourceRect, (Rect{0, 0, 1512, 24}));
}

TEST_F(MenuBarCaptureTest, AWindowMatchesAScreenWithinLessThanOnePoint) {
    struct Case {
        double dx, dy;
        bool captured;
    };
    for (const Case& c : {Case{0.6, 0, true}, Case{0, -0.6, true}, Case{0.99, 0.99, true},
                          Case{1, 0, false}, Case{0, 1, false}, Case{-1, 0, false}}) {
        capture.configurations.clear();
        capture.content = onDisplays({window(1, "Menubar", {c.dx, c.dy, 1512, 24})});
        const ShotMap shots =
            captureMenuBar(capture, log, {screenDescriptor(kMain, 982)}, apps, 1512);
        EXPECT_EQ(capture.configurations.size(), c.captured ? 1u : 0u)
            << "dx " << c.dx << " dy " << c.dy;
        if (!c.captured) {
            EXPECT_TRUE(shots.empty());
        }
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(MenuBarCaptureTest, OnlyShortWindowsTitledMenubarQualify) {
    struct Case {
        std::optional<std::string> title;
        double height;
        bool captured;
    };
    for (const Case& c :
         {Case{"Menubar", 59.9, true}, Case{"Menubar", 60, false}, Case{"Menubar", 80, false},
          Case{"menubar", 24, false}, Case{"Menubar ", 24, false}, Case{std::nullopt, 24, false}}) {
        capture.configurations.clear();
        capture.content = onDisplays({window(1, c.title, {0, 0, 1512, c.height})});
        captureMenuBar(capture, log, {screenDescriptor(kMain, 982)}, apps, 1512);
        EXPECT_EQ(capture.configurations.size(), c.captured ? 1u : 0u)
            << c.title.value_or("(none)") << " " << c.height;
    }
    // A tall window first does not hide a proper one behind it.
    capture.filters.clear();
    capture.content = onDisplays(
        {window(1, "Menubar", {0, 0, 1512, 60}), window(2, "Menubar", {0, 0, 1512, 24})});
    captureMenuBar(capture, log, {screenDescriptor(kMain, 982)}, apps, 1512);
    ASSERT_EQ(capture.filters.size(), 1u);
    EXPECT_EQ(capture.filters.back().includedWindows.at(0).windowID, 2u);
}

TEST_F(MenuBarCaptureTest, ThePixelSizeIsThePointSizeTimesTheScaleTruncated) {
    struct Case {
        double width, height, scale;
        int pixelWidth, pixelHeight;
    };
    for (const Case& c : {Case{1512, 24, 2, 3024, 48}, Case{1512.7, 24.5, 1.5, 2269, 36},
                          Case{1920, 25, 1, 1920, 25}}) {
        capture.configurations.clear();
        capture.content = onDisplays({window(1, "Menubar", {0, 0, c.width, c.height})});
        const ScreenDescriptor screen{c.scale, {0, 0, c.width, 982}};
        captureMenuBar(capture, log, {screen}, apps, c.width);
        ASSERT_EQ(capture.configurations.size(), 1u);
        EXPECT_EQ(capture.configurations[0].width, c.pixelWidth);
        EXPECT_EQ(capture.configurations[0].height, c.pixelHeight);
        EXPECT_FALSE(capture.configurations[0].showsCursor);
    }
}

TEST_F(MenuBarCaptureTest, ASystemErrorIsLoggedOnceAndGivesTheEmptyMap) {
    for (bool failContent : {true, false}) {
        log.lines.clear();
        if (failContent) {
            capture.content = PlatformError{"The user declined"};
        } else {
            capture.content = onDisplays({window(1, "Menubar", {0, 0, 1512, 24})});
            capture.captureError = PlatformError{"Stream failed"};
        }
        const std::vector<ShotMap> received = runCapture(apps, kMain);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_TRUE(received[0].empty());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0], std::string("Tuckly: menu bar capture failed: ") +
                                    (failContent ? "The user declined" : "Stream failed"));
    }
}

TEST_F(MenuBarCaptureTest, NoMenuBarWindowOrNoDisplayUnderItGivesTheEmptyMapWithoutALogLine) {
    ShareableContent withoutDisplays = onDisplays({window(1, "Menubar", {0, 0, 1512, 24})});
    withoutDisplays.displays.clear();
    for (const ShareableContent& content :
         {onDisplays({window(1, "Menubar", {1512, 0, 1920, 25})}), withoutDisplays}) {
        capture.content = content;
        const std::vector<ShotMap> received = runCapture(apps, kMain);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_TRUE(received[0].empty());
    }
    EXPECT_TRUE(capture.configurations.empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST(ScreenDescriptorTest, ConvertsTheFrameToTopLeftPointsOfTheMainDisplay) {
    EXPECT_EQ(screenDescriptor(kMain, 982), (ScreenDescriptor{2, {0, 0, 1512, 982}}));
    EXPECT_EQ(screenDescriptor(kSecond, 982), (ScreenDescriptor{1, {1512, -298, 1920, 1080}}));
    EXPECT_EQ(screenDescriptor(kSecond, 0), (ScreenDescriptor{1, {1512, -1280, 1920, 1080}}));
}

}  // namespace
}  // namespace tuckly
