// The simulated menu bar on real pixels: what each item draws, and that photographing and
// slicing the bar the way the app does gives one accepted picture per proper item.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "row/glyph_screening.h"
#include "row/glyph_slicer.h"
#include "row/menu_bar_capture.h"
#include "sim/machine.h"
#include "sim/process/scratch_folder.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim/screens/menu_bar_renderer.h"
#include "sim/screens/screenshot.h"
#include "sim/screens/sim_screen_capture.h"
#include "sim/screens/sim_screens.h"
#include "sim_test_desktop.h"

namespace tuckly::sim {
namespace {

using testing::testApp;

std::string inApplications(const std::string& name) {
    return "/Applications/" + name + ".app/Contents/MacOS/" + name;
}

AppConfig appWithPicture(pid_t pid, const std::string& name, std::optional<std::string> picture,
                         double width = 22) {
    AppConfig app = testApp(pid, "com.maker." + name, name, inApplications(name), {});
    app.items.push_back(StatusItemConfig{width, std::move(picture)});
    return app;
}

// Five apps with the default picture (one with two items), one drawing nothing, one touching
// its edges, one showing a figure; the main display at scale 2 and a second one, 120 points
// higher, at scale 1.
DesktopConfig pictureDesktop() {
    DesktopConfig config = testing::testDesktop();
    config.screens.push_back(ScreenConfig{ScreenRect{1000, 120, 1440, 900}, 1, 24});
    config.apps.resize(1);  // the menu-bar agent
    config.apps.push_back(appWithPicture(501, "Anchor", std::nullopt));
    config.apps.push_back(appWithPicture(502, "Blank", "blank"));
    config.apps.push_back(appWithPicture(503, "Comet", std::nullopt, 30));
    config.apps.push_back(appWithPicture(504, "Edge", "edge"));
    config.apps.push_back(appWithPicture(505, "Figure", "text:42%", 36));
    AppConfig pair = appWithPicture(506, "Duo", std::nullopt);
    pair.items.push_back(StatusItemConfig{26, std::nullopt});
    config.apps.push_back(pair);
    config.apps.push_back(appWithPicture(507, "Zephyr", std::nullopt, 24));
    return config;
}

// The apps as a scan of the main display reports them: key and item frames.
std::vector<BarApp> scannedApps(const Machine& machine) {
    std::map<std::string, BarApp> byKey;
    std::vector<std::string> order;
    for (const BarItem& item : machine.menuBarItems()) {
        if (item.kind != BarItemKind::appItem || item.screen != 0)
            continue;
        auto [entry, fresh] = byKey.try_emplace(item.key);
        if (fresh)
            order.push_back(item.key);
        entry->second.bundleID = item.key;
        entry->second.pid = item.owner;
        entry->second.frames.push_back(item.frame);
        entry->second.itemCount = int(entry->second.frames.size());
    }
    std::vector<BarApp> apps;
    for (const std::string& key : order)
        apps.push_back(byKey[key]);
    return apps;
}

class MenuBarRenderTest : public ::testing::Test {
  protected:
    MenuBarRenderTest() : machine(loop, pictureDesktop(), folder.path()) {}

    // The bar of a screen with the status items over it, captured as the app does: at the
    // screen's scale.
    Bitmap captureBar(std::size_t screen) {
        const MenuBarScene scene = menuBarScene(machine.desktop(), screen);
        const double scale = machine.desktop().screens()[screen].scale;
        return renderMenuBar(scene, int(scene.bar.width * scale), int(scene.bar.height * scale));
    }

    std::map<std::string, std::size_t> shotCounts(const ShotMap& shots) {
        std::map<std::string, std::size_t> counts;
        for (const auto& [key, list] : shots)
            counts[key] = list.size();
        return counts;
    }

    const std::map<std::string, std::size_t> kExpected{
        {"com.maker.Anchor", 1}, {"com.maker.Blank", 0},  {"com.maker.Comet", 1},
        {"com.maker.Edge", 0},   {"com.maker.Figure", 1}, {"com.maker.Duo", 2},
        {"com.maker.Zephyr", 1},
    };

    ScratchFolder folder;
    MockRunLoop loop;
    Machine machine;
};

TEST(MenuBarRenderEmoji, AnEmojiWithASkinToneDrawsInItsColoursNotAsBoxes) {
    // Without a font that has the emoji, the text falls back to boxes drawn in the bar's ink:
    // grey only. A thumbs-up with a medium skin tone, as a picture text and as an app's initial.
    const std::string thumbsUp = "\U0001F44D\U0001F3FD";
    ItemPicture text{.kind = ItemPicture::Kind::text, .label = thumbsUp};
    ItemPicture initial{.kind = ItemPicture::Kind::outline, .label = thumbsUp};
    for (const ItemPicture& picture : {text, initial}) {
        MenuBarScene scene{.bar = {0, 0, 40, 24}, .items = {{{4, 0, 32, 24}, picture}}};
        const Bitmap bar = renderMenuBar(scene, 80, 48);
        ASSERT_FALSE(bar.empty());
        int coloured = 0;
        for (int y = 0; y < bar.height; ++y) {
            for (int x = 0; x < bar.width; ++x) {
                const std::uint8_t* p = bar.pixel(x, y);
                const int spread = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
                coloured += spread > 40 ? 1 : 0;
            }
        }
        EXPECT_GT(coloured, 20) << (picture.kind == ItemPicture::Kind::text ? "text" : "initial");
    }
}

TEST_F(MenuBarRenderTest, SlicingTheBarAcceptsEveryProperItemAndRejectsBlankAndEdge) {
    const Bitmap bar = captureBar(0);
    ASSERT_EQ(bar.width, 2000);
    ASSERT_EQ(bar.height, 48);
    const ShotMap shots = sliceGlyphs(bar, {0, 0, 1000, 24}, 2, 1000, scannedApps(machine));
    EXPECT_EQ(shotCounts(shots), kExpected);
    ASSERT_EQ(shots.at("com.maker.Duo").size(), 2u);
    EXPECT_EQ(shots.at("com.maker.Duo")[1].index, 1);
    EXPECT_EQ(shots.at("com.maker.Comet")[0].image.bitmap->width, 60);  // 30 points at 2x
}

TEST_F(MenuBarRenderTest, NeighboursLookDifferent) {
    const ShotMap shots =
        sliceGlyphs(captureBar(0), {0, 0, 1000, 24}, 2, 1000, scannedApps(machine));
    std::vector<const Bitmap*> pictures;
    for (const auto& [key, list] : shots) {
        for (const GlyphShot& shot : list)
            pictures.push_back(shot.image.bitmap.get());
    }
    ASSERT_EQ(pictures.size(), 6u);
    for (std::size_t a = 0; a < pictures.size(); ++a) {
        for (std::size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_NE(*pictures[a], *pictures[b]) << a << " vs " << b;
    }
}

TEST_F(MenuBarRenderTest, TheSecondDisplaysBarAtItsOwnScaleSlicesTheSame) {
    const Bitmap bar = captureBar(1);
    ASSERT_EQ(bar.width, 1440);
    ASSERT_EQ(bar.height, 24);
    // The item frames are the main display's; the cut keeps each item's distance from the
    // right edge on the second display's bar.
    const ShotMap shots = sliceGlyphs(bar, {1000, -320, 1440, 24}, 1, 1000, scannedApps(machine));
    EXPECT_EQ(shotCounts(shots), kExpected);
    EXPECT_EQ(shots.at("com.maker.Comet")[0].image.bitmap->width, 30);
}

TEST_F(MenuBarRenderTest, ItemsTakenOffTheBarAreNotDrawn) {
    // A restriction that keeps every app but Anchor: its picture leaves the bar.
    AssessmentMode& mode = machine.desktop().assessmentMode();
    const AssertionId id = mode.createAssertion(500);
    AssessmentConfiguration configuration;
    for (int code = 0; code < 256; ++code)
        configuration.allowedSystemItems.push_back(code);
    for (const BarApp& app : scannedApps(machine)) {
        if (app.bundleID != "com.maker.Anchor")
            configuration.allowedBundleIdentifiers.push_back(app.bundleID);
    }
    ASSERT_FALSE(mode.beginActivation(id, configuration));
    ASSERT_FALSE(mode.completeActivation(id, false));

    const MenuBarScene scene = menuBarScene(machine.desktop(), 0);
    std::size_t onMainBar = 0;
    for (const BarItem& item : machine.menuBarItems())
        onMainBar += item.screen == 0 ? 1 : 0;
    EXPECT_EQ(scene.items.size(), onMainBar);
    const ShotMap shots =
        sliceGlyphs(captureBar(0), {0, 0, 1000, 24}, 2, 1000, scannedApps(machine));
    EXPECT_EQ(shots.count("com.maker.Anchor"), 0u);   // no longer among the scanned apps
    EXPECT_EQ(shots.at("com.maker.Duo").size(), 2u);  // the rest closed up and still slice

    MenuBarScene bare = scene;
    bare.items.clear();
    const Bitmap empty = renderMenuBar(bare, 2000, 48);
    for (std::size_t i = 0; i < empty.pixels.size(); i += 4) {
        ASSERT_EQ(empty.pixels[i], kBarBackground[0]);
        ASSERT_EQ(empty.pixels[i + 3], 255);
    }
    EXPECT_TRUE(renderMenuBar(bare, 0, 48).empty());
}

TEST_F(MenuBarRenderTest, TheScreenshotShowsTheBarTheCaptureSees) {
    const Bitmap shot = screenshot(machine.desktop(), std::nullopt);
    // Both displays at the main one's scale: x 0...2440, y -320...700 in top-left points.
    ASSERT_EQ(shot.width, 4880);
    ASSERT_EQ(shot.height, 2040);
    const Bitmap bar = captureBar(0);
    for (int y = 0; y < bar.height; ++y) {
        for (int x = 0; x < bar.width; ++x) {
            const std::uint8_t* seen = shot.pixel(x, 640 + y);
            const std::uint8_t* captured = bar.pixel(x, y);
            ASSERT_TRUE(std::equal(seen, seen + 4, captured)) << x << "," << y;
        }
    }

    const std::filesystem::path file = folder.path() / "desktop.png";
    ASSERT_EQ(writePng(shot, file), std::nullopt);
    std::ifstream png(file, std::ios::binary);
    char signature[8] = {};
    png.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_TRUE(writePng(shot, folder.path() / "missing" / "desktop.png"));
}

// The whole road through the app's ports: permission, screens, toggle screen, capture, slicing
// and delivery on the main queue.
class CaptureOnTheMachineTest : public MenuBarRenderTest {
  protected:
    std::vector<ShotMap> capture(const std::optional<Screen>& toggle) {
        AppProcess& app = *machine.app();
        auto received = std::make_shared<std::vector<ShotMap>>();
        captureGlyphs(captureServices(app.platform()), scannedApps(machine), toggle,
                      [received](ShotMap shots) { received->push_back(std::move(shots)); });
        loop.runUntilIdle();
        return *received;
    }
};

TEST_F(CaptureOnTheMachineTest, TheTogglesDisplayIsPhotographedAtItsScale) {
    machine.launchApp();
    SimScreens screens(machine.desktop());
    const std::vector<ShotMap> received = capture(screens.screens()[1]);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(shotCounts(received[0]), kExpected);
    EXPECT_EQ(received[0].at("com.maker.Comet")[0].image.bitmap->width, 30);  // scale 1

    const std::vector<ShotMap> main = capture(std::nullopt);
    EXPECT_EQ(main[0].at("com.maker.Comet")[0].image.bitmap->width, 60);  // scale 2
}

TEST_F(CaptureOnTheMachineTest, FaultsReachTheAppAsALogLineOrALateAnswer) {
    machine.launchApp();
    FaultConfig faults;
    faults.captureFails = true;
    machine.setFaults(faults);
    std::vector<ShotMap> received = capture(std::nullopt);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].empty());
    ASSERT_FALSE(machine.log().empty());
    EXPECT_EQ(machine.log().back().message,
              std::string("Tuckly: menu bar capture failed: ") + kCaptureFailedText);

    faults = FaultConfig{};
    faults.captureDelaySeconds = 2;
    machine.setFaults(faults);
    auto late = std::make_shared<std::vector<ShotMap>>();
    captureGlyphs(captureServices(machine.app()->platform()), scannedApps(machine), std::nullopt,
                  [late](ShotMap shots) { late->push_back(std::move(shots)); });
    loop.advance(seconds(1.9));
    EXPECT_TRUE(late->empty());
    loop.advance(seconds(0.2));
    ASSERT_EQ(late->size(), 1u);
    EXPECT_EQ(shotCounts(late->front()), kExpected);
}

}  // namespace
}  // namespace tuckly::sim
