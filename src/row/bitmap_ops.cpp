#include "row/bitmap_ops.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tuckly {
namespace {

bool isWellFormed(const Bitmap& bitmap) {
    return !bitmap.empty() &&
           bitmap.pixels.size() == std::size_t(bitmap.width) * std::size_t(bitmap.height) * 4;
}

}  // namespace

std::optional<PixelBox> cropBox(const Bitmap& source, const PixelRect& rect) {
    if (!isWellFormed(source))
        return std::nullopt;
    // CGRectStandardize, then CGRectIntegral, then the intersection with the bitmap's bounds.
    // Clipping happens in floating point so that huge or infinite edges never reach an int.
    const double farX = rect.x + rect.width;
    const double farY = rect.y + rect.height;
    if (std::isnan(rect.x) || std::isnan(rect.y) || std::isnan(farX) || std::isnan(farY))
        return std::nullopt;
    const double minX = std::max(std::floor(std::min(rect.x, farX)), 0.0);
    const double minY = std::max(std::floor(std::min(rect.y, farY)), 0.0);
    const double maxX = std::min(std::ceil(std::max(rect.x, farX)), double(source.width));
    const double maxY = std::min(std::ceil(std::max(rect.y, farY)), double(source.height));
    if (!(maxX > minX) || !(maxY > minY))
        return std::nullopt;
    return PixelBox{int(minX), int(minY), int(maxX - minX), int(maxY - minY)};
}

std::optional<Bitmap> cropBitmap(const Bitmap& source, const PixelRect& rect) {
    const std::optional<PixelBox> box = cropBox(source, rect);
    if (!box)
        return std::nullopt;
    return renderPremultipliedRGBA(source, *box);
}

std::optional<Bitmap> renderPremultipliedRGBA(const Bitmap& image) {
    if (!isWellFormed(image))
        return std::nullopt;
    return renderPremultipliedRGBA(image, PixelBox{0, 0, image.width, image.height});
}

Bitmap renderPremultipliedRGBA(const Bitmap& source, const PixelBox& crop) {
    if (!isWellFormed(source) || crop.width <= 0 || crop.height <= 0 || crop.x < 0 || crop.y < 0 ||
        crop.x > source.width - crop.width || crop.y > source.height - crop.height)
        return Bitmap{};
    // Source-over onto transparent black is the identity on premultiplied pixels, so instead
    // of zero-filling first, each row of the context is written once with the crop's bytes.
    Bitmap context;
    context.width = crop.width;
    context.height = crop.height;
    const std::size_t rowBytes = std::size_t(crop.width) * 4;
    context.pixels.reserve(rowBytes * std::size_t(crop.height));
    for (int row = 0; row < crop.height; ++row) {
        const std::uint8_t* start = source.pixel(crop.x, crop.y + row);
        context.pixels.insert(context.pixels.end(), start, start + rowBytes);
    }
    return context;
}

}  // namespace tuckly
