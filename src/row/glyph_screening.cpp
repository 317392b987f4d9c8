#include "row/glyph_screening.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

#include "row/bitmap_ops.h"

namespace tuckly {
namespace {

constexpr int kMinimumSide = 6;
constexpr int kTolerance = 40;  // a larger brightness difference is ink
constexpr int kMinimumInk = 6;  // "more than 5" ink pixels

// A pixel's four bytes as one word: equal words have equal brightness.
std::uint32_t pixelWord(const std::uint8_t* rgba) {
    std::uint32_t word;
    std::memcpy(&word, rgba, sizeof word);
    return word;
}

// |brightness - background| > 40, tested without dividing so that rows of pixels vectorise:
// with s = 3R + 6G + B the brightness is s / 10 truncated, so it lies within 40 of the
// background exactly when 10 x (background - 40) <= s < 10 x (background + 41).
class InkTest {
  public:
    explicit InkTest(int background) : low_(10 * (background - kTolerance)) {}
    bool operator()(const std::uint8_t* rgba) const {
        const int sum = 3 * rgba[0] + 6 * rgba[1] + rgba[2];
        return unsigned(sum - low_) >= kPlainSpan;
    }

  private:
    static constexpr unsigned kPlainSpan = 10 * (2 * kTolerance + 1);
    int low_;
};

// Items are a few dozen pixels tall; taller crops take a heap buffer.
constexpr std::size_t kLocalPixels = 512;

bool marginsArePlain(const Bitmap& rendered, const InkTest& isInk) {
    // The four margin pixels of each row, gathered side by side, so that one straight loop
    // tests them all.
    const std::size_t count = 4 * std::size_t(rendered.height);
    std::array<std::uint8_t, 4 * kLocalPixels> local;
    std::vector<std::uint8_t> large;
    std::uint8_t* margins = local.data();
    if (count > kLocalPixels) {
        large.resize(4 * count);
        margins = large.data();
    }
    const std::size_t right = 4 * std::size_t(rendered.width - 2);
    for (int row = 0; row < rendered.height; ++row) {
        const std::uint8_t* line = rendered.pixel(0, row);
        std::memcpy(margins + 16 * std::size_t(row), line, 8);
        std::memcpy(margins + 16 * std::size_t(row) + 8, line + right, 8);
    }
    int ink = 0;
    for (std::size_t i = 0; i < count; ++i)
        ink |= isInk(margins + 4 * i) ? 1 : 0;
    return ink == 0;
}

// Counts ink between the margins until the answer is settled: only "more than 5" matters, and
// the count does not depend on the order the rows are read in. Rows are read from the middle
// outwards because an item's ink sits in the middle of the bar.
bool hasEnoughInk(const Bitmap& rendered, const InkTest& isInk) {
    const int h = rendered.height;
    const int middle = h / 2;
    int count = 0;
    for (int step = 0; step < h; ++step) {
        const int row = step % 2 == 0 ? middle + step / 2 : middle - (step + 1) / 2;
        const std::uint8_t* pixel = rendered.pixel(2, row);
        const std::uint8_t* end = rendered.pixel(rendered.width - 2, row);
        for (; pixel != end; pixel += 4)
            count += isInk(pixel) ? 1 : 0;
        if (count >= kMinimumInk)
            return true;
    }
    return false;
}

// The value at `index` of values sorted ascending, without sorting: the smallest v for which
// more than index values are at most v, found by halving the range the values span.
int selectByCounting(const std::uint8_t* values, std::size_t count, std::size_t index) {
    std::uint8_t smallest = 255;
    std::uint8_t largest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        smallest = std::min(smallest, values[i]);
        largest = std::max(largest, values[i]);
    }
    int low = smallest;
    int high = largest;
    while (low < high) {
        const int middle = (low + high) / 2;
        const auto limit = std::uint8_t(middle);
        std::size_t atOrBelow = 0;
        // Counted in blocks of 255 so that byte-wide counters, which vectorise best, never
        // overflow.
        for (std::size_t start = 0; start < count; start += 255) {
            const std::size_t end = std::min(count, start + 255);
            std::uint8_t block = 0;
            for (std::size_t i = start; i < end; ++i)
                block = std::uint8_t(block + (values[i] <= limit ? 1 : 0));
            atOrBelow += block;
        }
        if (atOrBelow > index)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

}  // namespace

int backgroundBrightness(const Bitmap& rendered) {
    const int w = rendered.width;
    const int h = rendered.height;
    if (w < 1 || h < 2 || rendered.pixels.size() != std::size_t(w) * std::size_t(h) * 4)
        return 0;
    const int rows[] = {0, 1, h - 2, h - 1};
    const int index = 4 * w / 2;

    // On a menu bar the edge rows are mostly plain bar. When more than half of the values come
    // from pixels identical to the first one, those equal values form a block of the sorted
    // list longer than half of it, which must cover index count / 2: the first pixel's
    // brightness is the answer, found by comparing words alone.
    const std::uint8_t* first = rendered.pixel(0, 0);
    const std::uint32_t firstWord = pixelWord(first);
    int identical = 0;
    for (int row : rows) {
        const std::uint8_t* pixel = rendered.pixel(0, row);
        for (int column = 0; column < w; ++column, pixel += 4)
            identical += pixelWord(pixel) == firstWord ? 1 : 0;
    }
    if (identical > index)
        return pixelBrightness(first);

    // Otherwise select the value among all of them. Item-sized crops fit the local buffer.
    const std::size_t count = 4 * std::size_t(w);
    std::array<std::uint8_t, 2048> local;
    std::vector<std::uint8_t> large;
    std::uint8_t* values = local.data();
    if (count > local.size()) {
        large.resize(count);
        values = large.data();
    }
    std::uint8_t* out = values;
    for (int row : rows) {
        const std::uint8_t* pixel = rendered.pixel(0, row);
        for (int column = 0; column < w; ++column, pixel += 4)
            *out++ = std::uint8_t(pixelBrightness(pixel));
    }
    return selectByCounting(values, count, std::size_t(index));
}

bool looksLikeGlyph(const Bitmap& crop) {
    // The size is checked before any pixel is read or drawn.
    if (crop.width < kMinimumSide || crop.height < kMinimumSide)
        return false;
    const std::optional<Bitmap> rendered = renderPremultipliedRGBA(crop);
    return rendered && renderedLooksLikeGlyph(*rendered);
}

bool renderedLooksLikeGlyph(const Bitmap& rendered) {
    if (rendered.width < kMinimumSide || rendered.height < kMinimumSide ||
        rendered.pixels.size() != std::size_t(rendered.width) * std::size_t(rendered.height) * 4)
        return false;
    const InkTest isInk(backgroundBrightness(rendered));
    return marginsArePlain(rendered, isInk) && hasEnoughInk(rendered, isInk);
}

}  // namespace tuckly
