#include "row/glyph_screening.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "row/test_bitmaps.h"

namespace tuckly {
namespace {

using test_pictures::grayBitmap;
using test_pictures::setGray;

constexpr int kBackground = 200;

// Interior pixels (columns 2...w-3) marked with ink, one per row from the top.
Bitmap cropWithInk(int inkPixels, int difference) {
    Bitmap crop = grayBitmap(20, 20, kBackground);
    for (int i = 0; i < inkPixels; ++i)
        setGray(crop, 5 + i, 3 + i, kBackground - difference);
    return crop;
}

TEST(LooksLikeGlyph, RejectsCropsUnderSixPixelsBeforeReadingThem) {
    // No pixel buffer at all: reading one would fault, so rejection must come first.
    Bitmap narrow;
    narrow.width = 5;
    narrow.height = 40;
    EXPECT_FALSE(looksLikeGlyph(narrow));
    Bitmap flat;
    flat.width = 40;
    flat.height = 5;
    EXPECT_FALSE(looksLikeGlyph(flat));
}

TEST(LooksLikeGlyph, NeedsMoreThanFiveInkPixels) {
    EXPECT_TRUE(looksLikeGlyph(cropWithInk(6, 41)));
    EXPECT_FALSE(looksLikeGlyph(cropWithInk(5, 41)));
    // 40 levels is still background, however many pixels differ by it.
    EXPECT_FALSE(looksLikeGlyph(cropWithInk(12, 40)));
    // Lighter ink counts as much as darker ink.
    EXPECT_TRUE(looksLikeGlyph(cropWithInk(6, -41)));
}

TEST(LooksLikeGlyph, MarginColumnsMustBePlain) {
    for (int column : {0, 1, 18, 19}) {
        for (int row : {0, 10, 19}) {
            Bitmap crop = cropWithInk(8, 41);
            setGray(crop, column, row, kBackground - 41);
            EXPECT_FALSE(looksLikeGlyph(crop)) << "column " << column << " row " << row;
            setGray(crop, column, row, kBackground - 40);
            EXPECT_TRUE(looksLikeGlyph(crop)) << "column " << column << " row " << row;
        }
    }
    // Columns 2 and w - 3 already belong to the inside.
    Bitmap crop = cropWithInk(0, 0);
    for (int row = 0; row < 3; ++row) {
        setGray(crop, 2, row, 0);
        setGray(crop, 17, row, 0);
    }
    EXPECT_TRUE(looksLikeGlyph(crop));
}

TEST(LooksLikeGlyph, BackgroundComesFromTheTopAndBottomRows) {
    // A dark item on a light bar: the top and bottom two rows are bar, the rest is ink.
    Bitmap crop = grayBitmap(12, 12, 30);
    for (int x = 0; x < 12; ++x) {
        for (int y : {0, 1, 10, 11})
            setGray(crop, x, y, 230);
    }
    // The margins are dark too, so they differ from the light background.
    EXPECT_FALSE(looksLikeGlyph(crop));
    for (int y = 2; y < 10; ++y) {
        for (int x : {0, 1, 10, 11})
            setGray(crop, x, y, 230);
    }
    EXPECT_TRUE(looksLikeGlyph(crop));
}

TEST(LooksLikeGlyph, ReadsPremultipliedValues) {
    // Transparent pixels are black once rendered: on a transparent crop, an opaque mark whose
    // brightness exceeds 40 is ink, and the empty crop is not a glyph.
    Bitmap crop(10, 10);
    EXPECT_FALSE(looksLikeGlyph(crop));
    for (int i = 0; i < 6; ++i)
        setGray(crop, 3 + i % 4, 2 + i, 41);
    EXPECT_TRUE(looksLikeGlyph(crop));
}

// The rules written out as plainly as possible: a sort, a division per pixel, a full count.
bool referenceLooksLikeGlyph(const Bitmap& crop) {
    const int w = crop.width;
    const int h = crop.height;
    if (w < 6 || h < 6)
        return false;
    auto brightness = [&](int x, int y) {
        const std::uint8_t* p = crop.pixel(x, y);
        return (3 * p[0] + 6 * p[1] + p[2]) / 10;
    };
    std::vector<int> edge;
    for (int x = 0; x < w; ++x) {
        for (int y : {0, 1, h - 2, h - 1})
            edge.push_back(brightness(x, y));
    }
    std::sort(edge.begin(), edge.end());
    const int background = edge[edge.size() / 2];
    for (int x : {0, 1, w - 2, w - 1}) {
        for (int y = 0; y < h; ++y) {
            if (std::abs(brightness(x, y) - background) > 40)
                return false;
        }
    }
    int ink = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 2; x <= w - 3; ++x)
            ink += std::abs(brightness(x, y) - background) > 40 ? 1 : 0;
    }
    return ink > 5;
}

// Crops near every threshold: a bar of one colour, or of slightly varying colours, with a few
// marks whose brightness lands around 40 from it, in the margins or inside.
Bitmap nearThresholdCrop(std::mt19937& random) {
    std::uniform_int_distribution<int> side(6, 40);
    std::uniform_int_distribution<int> shade(0, 255);
    std::uniform_int_distribution<int> offset(-46, 46);
    std::uniform_int_distribution<int> coin(0, 3);
    const int w = side(random);
    const int h = side(random);
    const int bar = shade(random);
    const bool textured = coin(random) == 0;
    Bitmap crop(w, h);
    auto put = [&](int x, int y, int value) {
        const int v = std::clamp(value, 0, 255);
        // Unequal channels, so the truncating division matters.
        std::uint8_t* p = crop.pixel(x, y);
        p[0] = std::uint8_t(v);
        p[1] = std::uint8_t(v);
        p[2] = std::uint8_t(std::clamp(v + coin(random) - 1, 0, 255));
        p[3] = 255;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            put(x, y, textured ? bar + coin(random) * 3 : bar);
    }
    // Marks 39 to 42 levels away (or far away), mostly inside, sometimes in a margin column.
    const int offsets[] = {-60, -42, -41, -40, -39, 39, 40, 41, 42, 60};
    std::uniform_int_distribution<int> pickOffset(0, 9);
    std::uniform_int_distribution<int> inside(2, w - 3);
    std::uniform_int_distribution<int> margin(0, 3);
    std::uniform_int_distribution<int> row(0, h - 1);
    std::uniform_int_distribution<int> marks(0, 14);
    for (int i = marks(random); i > 0; --i)
        put(inside(random), row(random), bar + offsets[pickOffset(random)]);
    if (coin(random) == 0) {
        const int columns[] = {0, 1, w - 2, w - 1};
        put(columns[margin(random)], row(random), bar + offsets[pickOffset(random)]);
    }
    return crop;
}

TEST(LooksLikeGlyph, AgreesWithThePlainRules) {
    std::mt19937 random(2024);
    int accepted = 0;
    for (int trial = 0; trial < 5000; ++trial) {
        const Bitmap crop = nearThresholdCrop(random);
        const bool expected = referenceLooksLikeGlyph(crop);
        ASSERT_EQ(looksLikeGlyph(crop), expected) << "trial " << trial;
        accepted += expected ? 1 : 0;
    }
    // Both answers were exercised often.
    EXPECT_GT(accepted, 500);
    EXPECT_LT(accepted, 4000);
}

TEST(BackgroundBrightness, IsTheMiddleOfTheSortedEdgeRows) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> component(0, 255);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int trial = 0; trial < 600; ++trial) {
        const int w = 1 + trial % 23;
        const int h = 2 + trial % 11;
        // From random bytes to bars where the first pixel's colour fills about half the edge
        // rows, on either side of the majority.
        const int plainShare = trial % 3 == 0 ? 0 : 40 + trial % 21;
        Bitmap bitmap(w, h);
        for (std::size_t i = 0; i < bitmap.pixels.size(); i += 4) {
            const bool plain = percent(random) < plainShare;
            for (std::size_t c = 0; c < 4; ++c)
                bitmap.pixels[i + c] = plain ? 120 : std::uint8_t(component(random));
        }
        std::vector<int> values;
        for (int row : {0, 1, h - 2, h - 1}) {
            for (int x = 0; x < w; ++x)
                values.push_back(pixelBrightness(bitmap.pixel(x, row)));
        }
        std::sort(values.begin(), values.end());
        ASSERT_EQ(backgroundBrightness(bitmap), values[values.size() / 2])
            << w << " x " << h << " trial " << trial;
    }
    // Wider than any item, so the values do not fit the usual buffer.
    Bitmap wide = grayBitmap(3000, 6, 90);
    for (int x = 0; x < 3000; x += 2)
        setGray(wide, x, 0, 10 + x % 200);
    std::vector<int> values;
    for (int row : {0, 1, 4, 5}) {
        for (int x = 0; x < 3000; ++x)
            values.push_back(pixelBrightness(wide.pixel(x, row)));
    }
    std::sort(values.begin(), values.end());
    EXPECT_EQ(backgroundBrightness(wide), values[values.size() / 2]);
}

TEST(LooksLikeGlyph, HandlesCropsTallerThanAnyBar) {
    Bitmap tall = grayBitmap(8, 700, 180);
    EXPECT_FALSE(looksLikeGlyph(tall));
    for (int y = 300; y < 306; ++y)
        setGray(tall, 4, y, 100);
    EXPECT_TRUE(looksLikeGlyph(tall));
    setGray(tall, 7, 650, 100);
    EXPECT_FALSE(looksLikeGlyph(tall));
}

TEST(PixelBrightness, WeighsGreenMostAndTruncates) {
    const std::uint8_t white[] = {255, 255, 255, 255};
    const std::uint8_t green[] = {0, 255, 0, 255};
    const std::uint8_t mixed[] = {1, 1, 3, 255};  // (3 + 6 + 3) / 10 = 1
    EXPECT_EQ(pixelBrightness(white), 255);
    EXPECT_EQ(pixelBrightness(green), 153);
    EXPECT_EQ(pixelBrightness(mixed), 1);
}

}  // namespace
}  // namespace tuckly
