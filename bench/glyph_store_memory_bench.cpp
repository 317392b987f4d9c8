// What the picture store holds for 60 apps photographed at 2x: one picture each, of typical
// item widths (22 to 40 points), cut from 37-point bars (the tallest menu bar) by the real
// slicer. Reports the heap the store keeps (glibc's count of bytes in use, before and after)
// and the pixel bytes alone. Target: under 2 MiB.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <string>

#include "menu_bar_pictures.h"
#include "row/glyph_slicer.h"
#include "row/glyph_store.h"

namespace tuckly::bench {
namespace {

constexpr int kApps = 60;
constexpr int kAppsPerBar = 30;  // a 1728-point bar has room for 30 of these items

std::int64_t heapInUse() {
    return std::int64_t(mallinfo2().uordblks);
}

std::int64_t pixelBytes(const GlyphStore& store) {
    std::int64_t bytes = 0;
    for (const auto& [key, shots] : store.shots()) {
        for (const GlyphShot& shot : shots)
            bytes += std::int64_t(shot.image.bitmap->pixels.size());
    }
    return bytes;
}

void fill(GlyphStore& store, double barHeight) {
    for (int bar = 0; bar < kApps / kAppsPerBar; ++bar) {
        const MenuBarPicture picture =
            menuBarPicture(1728, barHeight, 2, kAppsPerBar, BarBackground::plain,
                           "com.example.bar" + std::to_string(bar) + ".app");
        store.merge(sliceGlyphs(picture.capture, picture.window, picture.scale, 1728, picture.apps),
                    TimePoint{});
    }
}

void BM_GlyphStoreMemory(benchmark::State& state) {
    const double barHeight = double(state.range(0));
    std::int64_t storeBytes = 0;
    std::int64_t pixels = 0;
    std::size_t pictures = 0;
    for (auto _ : state) {
        const std::int64_t before = heapInUse();
        {
            GlyphStore store;
            fill(store, barHeight);
            storeBytes = heapInUse() - before;  // captures and shot maps are gone by now
            pixels = pixelBytes(store);
            pictures = 0;
            for (const auto& [key, shots] : store.shots())
                pictures += shots.size();
        }
    }
    if (pictures != kApps)
        state.SkipWithError("not every app got its picture");
    state.counters["store_bytes"] = double(storeBytes);
    state.counters["store_MiB"] = double(storeBytes) / (1024.0 * 1024.0);
    state.counters["pixel_bytes"] = double(pixels);
    state.counters["pictures"] = double(pictures);
}
BENCHMARK(BM_GlyphStoreMemory)->ArgName("bar_points")->Arg(24)->Arg(37)->Iterations(3);

}  // namespace
}  // namespace tuckly::bench
