// Cutting a full 2x capture of a 1728-point bar (3456 x 74 pixels) into 40 item pictures,
// against the floor of copying the same item pixels once. Target: at most 3x the floor.

#include <benchmark/benchmark.h>

#include <cstring>

#include "menu_bar_pictures.h"
#include "row/glyph_slicer.h"
#include "row/menu_bar_frames.h"

namespace tuckly::bench {
namespace {

constexpr double kBarWidth = 1728;
constexpr double kBarHeight = 37;
constexpr int kItems = 40;

const MenuBarPicture& fullBar(BarBackground background) {
    static const MenuBarPicture plain =
        menuBarPicture(kBarWidth, kBarHeight, 2, kItems, BarBackground::plain);
    static const MenuBarPicture textured =
        menuBarPicture(kBarWidth, kBarHeight, 2, kItems, BarBackground::textured);
    return background == BarBackground::plain ? plain : textured;
}

BarBackground backgroundOf(const benchmark::State& state) {
    return state.range(0) == 0 ? BarBackground::plain : BarBackground::textured;
}

std::int64_t itemBytes(const MenuBarPicture& picture) {
    std::int64_t bytes = 0;
    for (const BarApp& app : picture.apps) {
        for (const Rect& frame : sortedMenuBarFrames(app))
            bytes += std::int64_t(frame.width * picture.scale) * picture.capture.height * 4;
    }
    return bytes;
}

void BM_SliceGlyphs(benchmark::State& state) {
    const MenuBarPicture& picture = fullBar(backgroundOf(state));
    std::size_t shots = 0;
    for (auto _ : state) {
        ShotMap map =
            sliceGlyphs(picture.capture, picture.window, picture.scale, kBarWidth, picture.apps);
        shots = 0;
        for (const auto& [key, list] : map)
            shots += list.size();
        benchmark::DoNotOptimize(map);
    }
    if (shots != kItems)
        state.SkipWithError("not every item was accepted");
    state.SetBytesProcessed(state.iterations() * itemBytes(picture));
}
BENCHMARK(BM_SliceGlyphs)->ArgName("textured")->Arg(0)->Arg(1);

// The floor: every item's pixel rows copied once into a buffer that already exists.
void BM_CopyItemPixelsFloor(benchmark::State& state) {
    const MenuBarPicture& picture = fullBar(backgroundOf(state));
    struct Cut {
        int left;
        std::size_t rowBytes;
    };
    std::vector<Cut> cuts;
    for (const BarApp& app : picture.apps) {
        for (const Rect& frame : sortedMenuBarFrames(app))
            cuts.push_back(
                {int(frame.minX() * picture.scale), std::size_t(frame.width * picture.scale) * 4});
    }
    std::vector<std::uint8_t> buffer(std::size_t(itemBytes(picture)));
    for (auto _ : state) {
        std::uint8_t* out = buffer.data();
        for (const Cut& cut : cuts) {
            for (int y = 0; y < picture.capture.height; ++y) {
                std::memcpy(out, picture.capture.pixel(cut.left, y), cut.rowBytes);
                out += cut.rowBytes;
            }
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * itemBytes(picture));
}
BENCHMARK(BM_CopyItemPixelsFloor)->ArgName("textured")->Arg(0)->Arg(1);

}  // namespace
}  // namespace tuckly::bench
