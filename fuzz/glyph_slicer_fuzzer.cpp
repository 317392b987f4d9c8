// The slicer: any capture (its size, its pixels, a pixel buffer that does not match its size)
// cut at any item frames, window frame, scale and screen width (NaN, infinities, negative
// sizes). Every app must get its entry, and every picture kept must be a whole bitmap of the
// size its frame asks for.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "row/glyph_slicer.h"

namespace {

using tuckly::fuzz::awkwardDouble;

tuckly::Rect rect(FuzzedDataProvider& data) {
    return {awkwardDouble(data), awkwardDouble(data), awkwardDouble(data), awkwardDouble(data)};
}

tuckly::Bitmap capture(FuzzedDataProvider& data) {
    tuckly::Bitmap image;
    image.width = data.ConsumeIntegralInRange(-2, 320);
    image.height = data.ConsumeIntegralInRange(-2, 48);
    std::size_t bytes = image.width > 0 && image.height > 0
                            ? std::size_t(image.width) * std::size_t(image.height) * 4
                            : 0;
    if (data.ConsumeIntegralInRange(0, 15) == 0)
        bytes = data.ConsumeIntegralInRange<std::size_t>(0, bytes + 8);  // a malformed buffer
    image.pixels.resize(bytes);
    // A plain background with a few blocks of ink on it, so that some cuts pass the screening.
    const std::uint8_t background = data.ConsumeIntegral<std::uint8_t>();
    for (std::size_t i = 0; i < bytes; ++i)
        image.pixels[i] = (i % 4 == 3) ? 255 : background;
    for (int blocks = data.ConsumeIntegralInRange(0, 12); blocks > 0 && bytes > 0; --blocks) {
        const std::size_t at = data.ConsumeIntegralInRange<std::size_t>(0, bytes - 1);
        const std::size_t length = data.ConsumeIntegralInRange<std::size_t>(0, 256);
        const std::uint8_t ink = data.ConsumeIntegral<std::uint8_t>();
        for (std::size_t i = at; i < bytes && i < at + length; ++i)
            image.pixels[i] = ink;
    }
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const tuckly::Bitmap image = capture(data);
    const tuckly::Rect window =
        data.ConsumeBool() ? tuckly::Rect{0, 0, double(image.width) / 2, 24} : rect(data);
    const double scale = data.ConsumeBool() ? 2.0 : awkwardDouble(data);
    const double primaryWidth = data.ConsumeBool() ? window.width : awkwardDouble(data);

    std::vector<tuckly::BarApp> apps(data.ConsumeIntegralInRange(0, 4));
    for (std::size_t i = 0; i < apps.size(); ++i) {
        apps[i].bundleID = "app" + std::to_string(i);
        for (int n = data.ConsumeIntegralInRange(0, 4); n > 0; --n) {
            if (data.ConsumeBool())
                apps[i].frames.push_back({data.ConsumeIntegralInRange(-20, 200) / 2.0, 0,
                                          data.ConsumeIntegralInRange(-4, 60) / 2.0, 24});
            else
                apps[i].frames.push_back(rect(data));
        }
        apps[i].itemCount = static_cast<int>(apps[i].frames.size());
    }

    const tuckly::ShotMap shots = tuckly::sliceGlyphs(image, window, scale, primaryWidth, apps);
    if (shots.size() != apps.size())
        __builtin_trap();
    for (const auto& [key, list] : shots) {
        for (const tuckly::GlyphShot& shot : list) {
            const auto* bitmap = shot.image.bitmap.get();
            if (!bitmap || bitmap->empty() ||
                bitmap->pixels.size() !=
                    std::size_t(bitmap->width) * std::size_t(bitmap->height) * 4)
                __builtin_trap();
        }
    }
    return 0;
}
