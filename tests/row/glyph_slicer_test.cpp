#include "row/glyph_slicer.h"

#include <gtest/gtest.h>

#include "row/test_bitmaps.h"

namespace tuckly {
namespace {

using test_pictures::columns;
using test_pictures::drawItem;
using test_pictures::grayBitmap;

constexpr int kBar = 215;

BarApp appWithFrames(std::string key, std::vector<Rect> frames) {
    BarApp app;
    app.bundleID = std::move(key);
    app.name = app.bundleID;
    app.itemCount = int(frames.size());
    app.frames = std::move(frames);
    return app;
}

// The main display's bar: 1512 points wide and 24 high, photographed at 2x.
struct MainBar : ::testing::Test {
    static constexpr double kScale = 2;
    static constexpr double kPrimaryWidth = 1512;
    const Rect window{0, 0, 1512, 24};
    Bitmap capture = grayBitmap(3024, 48, kBar);

    // Draws an item where a frame with this minX and width appears in the capture.
    void drawAt(double minX, double width) {
        drawItem(capture, int(minX * kScale), int(width * kScale));
    }
    ShotMap slice(const std::vector<BarApp>& apps) {
        return sliceGlyphs(capture, window, kScale, kPrimaryWidth, apps);
    }
};

TEST_F(MainBar, CutsEachItemAtItsPositionWithItsSizeInPoints) {
    drawAt(1400, 30);
    const ShotMap shots = slice({appWithFrames("com.example.a", {{1400, 0, 30, 24}})});

    ASSERT_EQ(shots.size(), 1u);
    const std::vector<GlyphShot>& list = shots.at("com.example.a");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].index, 0);
    EXPECT_EQ(list[0].x, 1400);
    EXPECT_EQ(list[0].width, 30);
    EXPECT_EQ(list[0].image.kind, Image::Kind::bitmap);
    EXPECT_EQ(list[0].image.size, (Size{30, 24}));
    ASSERT_TRUE(list[0].image.bitmap);
    EXPECT_EQ(*list[0].image.bitmap, columns(capture, 2800, 60));
}

TEST_F(MainBar, ARejectedCutLeavesAGapInTheIndexes) {
    // Frames listed out of order: indexes follow the left edges. The middle one is blank.
    drawAt(1300, 24);
    drawAt(1380, 24);
    const ShotMap shots = slice({appWithFrames(
        "com.example.a", {{1380, 0, 24, 24}, {1300, 0, 24, 24}, {1340, 0, 24, 24}})});

    const std::vector<GlyphShot>& list = shots.at("com.example.a");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].index, 0);
    EXPECT_EQ(list[0].x, 1300);
    EXPECT_EQ(list[1].index, 2);
    EXPECT_EQ(list[1].x, 1380);
}

TEST_F(MainBar, FramesOffTheBarTakeNoIndex) {
    drawAt(1300, 24);
    drawAt(1340, 24);
    // The off-bar frames sit left of both items, so they would take indexes 0 and 1 if counted.
    const ShotMap shots = slice({appWithFrames(
        "com.example.a",
        {{1200, -2, 24, 24}, {1300, 0, 24, 24}, {1100, 40, 24, 24}, {1340, 0, 24, 24}})});

    const std::vector<GlyphShot>& list = shots.at("com.example.a");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].index, 0);
    EXPECT_EQ(list[0].x, 1300);
    EXPECT_EQ(list[1].index, 1);
    EXPECT_EQ(list[1].x, 1340);
}

TEST_F(MainBar, CutsMustLieWithinTheBitmap) {
    // Item pictures at both ends of the capture, so that only the bounds decide.
    drawItem(capture, 0, 20);
    drawItem(capture, 3004, 20);
    struct Case {
        const char* name;
        Rect frame;
        bool kept;
    };
    const Case cases[] = {
        {"starts at pixel 0", {0, 0, 10, 24}, true},
        {"starts at -0.5 pixels", {-0.25, 0, 10.25, 24}, false},
        {"ends exactly at the bitmap's width", {1502, 0, 10, 24}, true},
        {"ends half a pixel beyond it", {1502.25, 0, 10, 24}, false},
    };
    for (const Case& c : cases) {
        const ShotMap shots = slice({appWithFrames("com.example.a", {c.frame})});
        EXPECT_EQ(shots.at("com.example.a").size(), c.kept ? 1u : 0u) << c.name;
    }
}

TEST_F(MainBar, EveryAppGetsAListAndOthersAreUnaffected) {
    drawAt(1400, 30);
    const ShotMap shots = slice({
        appWithFrames("com.example.none", {}),
        appWithFrames("com.example.blank", {{1200, 0, 30, 24}}),
        appWithFrames("com.example.a", {{1400, 0, 30, 24}}),
    });
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_TRUE(shots.at("com.example.none").empty());
    EXPECT_TRUE(shots.at("com.example.blank").empty());
    EXPECT_EQ(shots.at("com.example.a").size(), 1u);
}

TEST_F(MainBar, ACutThroughANeighbourIsRejected) {
    drawAt(1300, 24);
    drawAt(1324, 24);
    // A frame shifted 4 points right carries the neighbour's ink in its right margin.
    const ShotMap shots = slice({appWithFrames("com.example.a", {{1304, 0, 24, 24}})});
    EXPECT_TRUE(shots.at("com.example.a").empty());
}

TEST_F(MainBar, AZeroScaleCutsNothing) {
    drawAt(1400, 30);
    const ShotMap shots = sliceGlyphs(capture, window, 0, kPrimaryWidth,
                                      {appWithFrames("com.example.a", {{1400, 0, 30, 24}})});
    EXPECT_TRUE(shots.at("com.example.a").empty());
}

TEST(SliceGlyphs, KeepsTheDistanceFromTheRightEdgeOnASecondDisplay) {
    // The item was reported at 1400 on the 1512-point primary screen; the bar captured is the
    // second display's, 1920 points wide at x 1512, 25 high, at 1x.
    Bitmap capture = grayBitmap(1920, 25, kBar);
    drawItem(capture, 1808, 30);
    const ShotMap shots = sliceGlyphs(capture, {1512, 0, 1920, 25}, 1, 1512,
                                      {appWithFrames("com.example.a", {{1400, 0, 30, 24}})});

    const std::vector<GlyphShot>& list = shots.at("com.example.a");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].x, 1400);
    EXPECT_EQ(list[0].image.size, (Size{30, 25}));
    EXPECT_EQ(*list[0].image.bitmap, columns(capture, 1808, 30));
}

TEST(SliceGlyphs, WidensFractionalCutsToWholePixels) {
    // At 2x a frame at 1400.25 starts at pixel 2800.5: the crop starts at 2800 and is one
    // pixel wider, and the picture still reports the frame's own width.
    Bitmap capture = grayBitmap(3024, 48, kBar);
    drawItem(capture, 2800, 62);
    const ShotMap shots = sliceGlyphs(capture, {0, 0, 1512, 24}, 2, 1512,
                                      {appWithFrames("com.example.a", {{1400.25, 0, 30.5, 24}})});

    const std::vector<GlyphShot>& list = shots.at("com.example.a");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].width, 30.5);
    EXPECT_EQ(list[0].image.size, (Size{30.5, 24}));
    EXPECT_EQ(*list[0].image.bitmap, columns(capture, 2800, 62));
}

}  // namespace
}  // namespace tuckly
