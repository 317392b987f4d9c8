#pragma once

// The two CoreGraphics steps the slicer relies on, on our own Bitmap: cropping as
// CGImageCreateWithImageInRect does, and drawing an image into a fresh RGBA bitmap context.

#include <optional>

#include "platform/bitmap.h"

namespace tuckly {

// A rectangle in a bitmap's pixels, origin at its top-left, in fractional pixels (CGRect).
struct PixelRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return x; }
    double maxX() const { return x + width; }
    double minY() const { return y; }
    double maxY() const { return y + height; }
};

// Whole pixels inside a bitmap.
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The part of source that CGImageCreateWithImageInRect keeps: the rectangle widened to the
// smallest integral rectangle containing it, then clipped to the bitmap. None when nothing is
// left, when the rectangle is not a number, or when the bitmap's pixel buffer does not match
// its size. Like the platform's crop, it refers to the source's pixels without copying them.
std::optional<PixelBox> cropBox(const Bitmap& source, const PixelRect& rect);

// The crop as a bitmap of its own.
std::optional<Bitmap> cropBitmap(const Bitmap& source, const PixelRect& rect);

// Draws the image to fill a zero-filled w x h context of 8-bit R,G,B,A, alpha premultiplied,
// rows of w x 4 bytes, and returns the context. A Bitmap already has that layout, and drawing
// a premultiplied image over transparent black changes no value, so the result holds exactly
// the image's pixels. None when the context cannot be made (empty or malformed image).
std::optional<Bitmap> renderPremultipliedRGBA(const Bitmap& image);

// The same for a crop of source given by its box (from cropBox): the crop drawn into its own
// context, in one pass over its pixels. An empty bitmap when the box does not lie inside
// source.
Bitmap renderPremultipliedRGBA(const Bitmap& source, const PixelBox& crop);

}  // namespace tuckly
