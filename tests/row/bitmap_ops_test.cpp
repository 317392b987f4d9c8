#include "row/bitmap_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tuckly {
namespace {

// A 10 x 6 bitmap whose every pixel holds its own coordinates, so a crop shows where it came
// from.
Bitmap coordinateBitmap() {
    Bitmap bitmap(10, 6);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            std::uint8_t* p = bitmap.pixel(x, y);
            p[0] = std::uint8_t(x);
            p[1] = std::uint8_t(y);
            p[2] = 7;
            p[3] = 128;
        }
    }
    return bitmap;
}

struct CropCase {
    const char* name;
    PixelRect rect;
    int x, y, width, height;  // the expected pixel rectangle of the result
};

TEST(CropBitmap, WidensToWholePixelsAndClipsToTheBitmap) {
    const Bitmap source = coordinateBitmap();
    const CropCase cases[] = {
        {"integral", {2, 1, 3, 4}, 2, 1, 3, 4},
        {"fractional edges widen outwards", {1.5, 0.2, 2.2, 3}, 1, 0, 3, 4},
        {"a sliver still takes a whole pixel", {4.1, 0, 0.2, 6}, 4, 0, 1, 6},
        {"clipped on the left and top", {-2.5, -1, 5, 3}, 0, 0, 3, 2},
        {"clipped on the right and bottom", {8.5, 4, 5, 5}, 8, 4, 2, 2},
        {"negative size is standardised", {5, 6, -2, -3}, 3, 3, 2, 3},
        {"huge and infinite edges cover the bitmap",
         {-1e300, 0, std::numeric_limits<double>::infinity(), 1e300},
         0,
         0,
         10,
         6},
    };
    for (const CropCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Bitmap> crop = cropBitmap(source, c.rect);
        ASSERT_TRUE(crop.has_value());
        ASSERT_EQ(crop->width, c.width);
        ASSERT_EQ(crop->height, c.height);
        for (int y = 0; y < crop->height; ++y) {
            for (int x = 0; x < crop->width; ++x) {
                const std::uint8_t* p = crop->pixel(x, y);
                EXPECT_EQ(p[0], c.x + x);
                EXPECT_EQ(p[1], c.y + y);
                EXPECT_EQ(p[3], 128);
            }
        }
    }
}

TEST(CropBitmap, FailsWhenNothingIsLeft) {
    const Bitmap source = coordinateBitmap();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const PixelRect empty[] = {
        {3, 0, 0, 6},                       // zero width on a pixel boundary
        {10, 0, 4, 6},                      // entirely right of the bitmap
        {-5, 0, 5, 6},                      // ends exactly at the left edge
        {0, 6, 10, 2},                      // below the bitmap
        {nan, 0, 4, 6},                     // not a number
        {0, 0, nan, 6}, {-inf, 0, inf, 6},  // its far edge is not a number
    };
    for (const PixelRect& rect : empty) {
        EXPECT_FALSE(cropBitmap(source, rect).has_value())
            << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
    }
}

TEST(CropBitmap, RefusesMalformedBitmaps) {
    Bitmap truncated = coordinateBitmap();
    truncated.pixels.resize(truncated.pixels.size() - 4);
    EXPECT_FALSE(cropBitmap(truncated, {0, 0, 2, 2}).has_value());
    EXPECT_FALSE(cropBitmap(Bitmap{}, {0, 0, 2, 2}).has_value());
}

TEST(CropBox, IsTheRegionTheCropCopies) {
    const Bitmap source = coordinateBitmap();
    EXPECT_EQ(cropBox(source, {1.5, 0.2, 2.2, 3}), (PixelBox{1, 0, 3, 4}));
    EXPECT_EQ(cropBox(source, {8.5, 4, 5, 5}), (PixelBox{8, 4, 2, 2}));
    EXPECT_FALSE(cropBox(source, {3, 0, 0, 6}).has_value());
}

TEST(RenderPremultipliedRGBA, KeepsEveryValueExactly) {
    // Translucent, premultiplied pixels: drawing over transparent black must not touch them.
    const Bitmap source = coordinateBitmap();
    std::optional<Bitmap> rendered = renderPremultipliedRGBA(source);
    ASSERT_TRUE(rendered.has_value());
    EXPECT_EQ(*rendered, source);
    EXPECT_NE(rendered->pixels.data(), source.pixels.data());

    // Drawing a part of the source straight into its own context gives the crop's bytes.
    const Bitmap part = renderPremultipliedRGBA(source, PixelBox{2, 1, 5, 3});
    EXPECT_EQ(part, *cropBitmap(source, {2, 1, 5, 3}));
    for (const PixelBox& outside : {PixelBox{6, 0, 5, 1}, PixelBox{0, 4, 1, 3},
                                    PixelBox{-1, 0, 2, 2}, PixelBox{0, 0, 0, 2}}) {
        EXPECT_TRUE(renderPremultipliedRGBA(source, outside).empty())
            << outside.x << "," << outside.y << " " << outside.width << "x" << outside.height;
    }

    Bitmap malformed(4, 4);
    malformed.pixels.clear();
    EXPECT_FALSE(renderPremultipliedRGBA(malformed).has_value());
    EXPECT_FALSE(renderPremultipliedRGBA(Bitmap{}).has_value());
}

}  // namespace
}  // namespace tuckly
