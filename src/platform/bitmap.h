#pragma once

// An owned bitmap: device RGB with alpha, bytes in R, G, B, A order, 8 bits per component,
// alpha premultiplied, rows top to bottom with no padding. Captures of the menu bar and item
// pictures travel as this value.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tuckly {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h) * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* pixel(int x, int y) { return &pixels[(std::size_t(y) * width + x) * 4]; }
    const std::uint8_t* pixel(int x, int y) const {
        return &pixels[(std::size_t(y) * width + x) * 4];
    }
    friend bool operator==(const Bitmap&, const Bitmap&) = default;
};

}  // namespace tuckly
