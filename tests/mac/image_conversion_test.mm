// Runs on a Mac only (the AppKit backend's test sources); on Linux it is syntax-checked.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "mac/image_conversion_objc.h"

namespace tuckly::mac {
namespace {

struct Rgba {
    std::uint8_t r, g, b, a;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

Rgba pixelAt(const Bitmap& bitmap, int x, int y) {
    const std::uint8_t* p = bitmap.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// A 2 x 2 device-RGB image in the byte layout window captures commonly come in: BGRA in memory
// (32-bit little-endian, alpha first), premultiplied. Rows top to bottom.
ScopedCFTypeRef<CGImageRef> bgraImage(const std::array<Rgba, 4>& topLeftFirst) {
    std::vector<UInt8> bytes;
    for (const Rgba& p : topLeftFirst)
        bytes.insert(bytes.end(), {p.b, p.g, p.r, p.a});
    ScopedCFTypeRef<CFDataRef> data(
        CFDataCreate(kCFAllocatorDefault, bytes.data(), static_cast<CFIndex>(bytes.size())));
    ScopedCFTypeRef<CGDataProviderRef> provider(CGDataProviderCreateWithCFData(data.get()));
    ScopedCFTypeRef<CGColorSpaceRef> space(CGColorSpaceCreateDeviceRGB());
    const CGBitmapInfo info =
        static_cast<CGBitmapInfo>(kCGImageAlphaPremultipliedFirst) | kCGBitmapByteOrder32Little;
    return ScopedCFTypeRef<CGImageRef>(CGImageCreate(2, 2, 8, 32, 2 * 4, space.get(), info,
                                                     provider.get(), nullptr, false,
                                                     kCGRenderingIntentDefault));
}

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kClear{0, 0, 0, 0};

TEST(BitmapFromCGImage, ReordersAnotherByteLayoutIntoRgbaRowsTopToBottom) {
    ScopedCFTypeRef<CGImageRef> image = bgraImage({kRed, kGreen, kBlue, kClear});
    ASSERT_TRUE(image);
    const Bitmap bitmap = bitmapFromCGImage(image.get());
    ASSERT_EQ(bitmap.width, 2);
    ASSERT_EQ(bitmap.height, 2);
    EXPECT_EQ(pixelAt(bitmap, 0, 0), kRed);
    EXPECT_EQ(pixelAt(bitmap, 1, 0), kGreen);
    EXPECT_EQ(pixelAt(bitmap, 0, 1), kBlue);
    EXPECT_EQ(pixelAt(bitmap, 1, 1), kClear);
}

TEST(BitmapFromCGImage, KeepsPremultipliedTranslucentPixels) {
    const Rgba halfRed{128, 0, 0, 128};
    ScopedCFTypeRef<CGImageRef> image = bgraImage({halfRed, halfRed, halfRed, halfRed});
    const Bitmap bitmap = bitmapFromCGImage(image.get());
    ASSERT_FALSE(bitmap.empty());
    const Rgba read = pixelAt(bitmap, 1, 1);
    EXPECT_NEAR(read.r, 128, 1);
    EXPECT_EQ(read.g, 0);
    EXPECT_EQ(read.b, 0);
    EXPECT_EQ(read.a, 128);
}

TEST(BitmapFromCGImage, DrawsIntoTheSizeAskedForWhateverTheImagesOwnSize) {
    ScopedCFTypeRef<CGImageRef> image = bgraImage({kRed, kRed, kBlue, kBlue});
    const Bitmap bitmap = bitmapFromCGImage(image.get(), 4, 6);
    ASSERT_EQ(bitmap.width, 4);
    ASSERT_EQ(bitmap.height, 6);
    EXPECT_EQ(pixelAt(bitmap, 3, 0), kRed) << "the top row stays on top when scaled";
    EXPECT_EQ(pixelAt(bitmap, 0, 5), kBlue);
    EXPECT_TRUE(bitmapFromCGImage(image.get(), 0, 6).empty());
}

TEST(BitmapConversion, BitmapSurvivesTheRoundTripThroughACGImage) {
    Bitmap original(3, 2);
    const Rgba pixels[] = {kRed, kGreen, kBlue, kClear, kBlue, kRed};
    for (int i = 0; i < 6; ++i) {
        std::uint8_t* p = original.pixel(i % 3, i / 3);
        p[0] = pixels[i].r;
        p[1] = pixels[i].g;
        p[2] = pixels[i].b;
        p[3] = pixels[i].a;
    }
    ScopedCFTypeRef<CGImageRef> image = cgImageFromBitmap(original);
    ASSERT_TRUE(image);
    EXPECT_EQ(CGImageGetWidth(image.get()), 3u);
    EXPECT_EQ(CGImageGetHeight(image.get()), 2u);
    EXPECT_EQ(bitmapFromCGImage(image.get()), original);
}

TEST(BitmapConversion, NothingToConvertGivesNothing) {
    EXPECT_TRUE(bitmapFromCGImage(nullptr).empty());
    EXPECT_FALSE(cgImageFromBitmap(Bitmap()));
    Bitmap truncated(2, 2);
    truncated.pixels.resize(3);  // fewer bytes than its size says: never read past them
    EXPECT_FALSE(cgImageFromBitmap(truncated));
}

TEST(ToNSImage, BitmapImageTakesItsPointSizeNotItsPixelSize) {
    auto pixels = std::make_shared<Bitmap>(48, 32);
    NSImage* image = toNSImage(Image::fromBitmap(pixels, Size{24, 16}));
    ASSERT_NE(image, nil);
    EXPECT_EQ(image.size.width, 24);
    EXPECT_EQ(image.size.height, 16);
}

TEST(ToNSImage, UnknownSymbolAndEmptyBitmapGiveNoImage) {
    Image unknown;
    unknown.kind = Image::Kind::symbol;
    unknown.name = "no.such.symbol.anywhere";
    EXPECT_EQ(toNSImage(unknown), nil);
    EXPECT_EQ(toNSImage(Image::fromBitmap(std::make_shared<Bitmap>(), Size{})), nil);
}

TEST(ToNSImage, TemplateFlagIsAppliedOnlyWhenAsked) {
    Image symbol;
    symbol.kind = Image::Kind::symbol;
    symbol.name = "eye";
    NSImage* plain = toNSImage(symbol);
    ASSERT_NE(plain, nil);
    NSImage* systems = [NSImage imageWithSystemSymbolName:@"eye" accessibilityDescription:nil];
    EXPECT_EQ([plain isTemplate], [systems isTemplate]);
    symbol.isTemplate = true;
    EXPECT_TRUE([toNSImage(symbol) isTemplate]);
}

TEST(ToNSImage, ChangesACopyNotTheSharedNamedImage) {
    NSImage* shared = [NSImage imageNamed:NSImageNameApplicationIcon];
    ASSERT_NE(shared, nil);
    const BOOL sharedWasTemplate = [shared isTemplate];
    const NSSize sharedSize = shared.size;
    Image own;
    own.kind = Image::Kind::applicationIcon;
    own.name = ownApplicationIdentity();
    own.isTemplate = true;
    own.size = Size{sharedSize.width + 7, sharedSize.height + 7};
    NSImage* drawn = toNSImage(own);
    ASSERT_NE(drawn, nil);
    EXPECT_TRUE([drawn isTemplate]);
    EXPECT_EQ(drawn.size.width, sharedSize.width + 7);
    EXPECT_EQ([shared isTemplate], sharedWasTemplate);
    EXPECT_EQ(shared.size.width, sharedSize.width);
}

}  // namespace
}  // namespace tuckly::mac
