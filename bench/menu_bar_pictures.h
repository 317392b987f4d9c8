#pragma once

// A synthetic photograph of a full menu bar for the slicing benchmarks: real pixels, with
// item pictures that pass the glyph screening, laid out right to left as the bar lays them.

#include <cstdint>
#include <string>
#include <vector>

#include "menubar/item_model.h"
#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace tuckly::bench {

struct MenuBarPicture {
    Bitmap capture;
    Rect window;  // top-left points, on the primary screen
    double scale = 2;
    std::vector<BarApp> apps;  // one item each
};

enum class BarBackground {
    plain,     // one colour, as a bar over a plain wallpaper
    textured,  // every pixel a little different, as a translucent bar over a photograph
};

// A bar of barWidth x barHeight points at `scale`, with `items` items of typical widths
// (22 to 40 points) placed leftwards from 120 points in from the right edge (the clock).
inline MenuBarPicture menuBarPicture(double barWidth, double barHeight, double scale, int items,
                                     BarBackground background = BarBackground::plain,
                                     const std::string& keyPrefix = "com.example.app") {
    MenuBarPicture picture;
    picture.scale = scale;
    picture.window = {0, 0, barWidth, barHeight};
    const int pixelWidth = int(barWidth * scale);
    const int pixelHeight = int(barHeight * scale);
    picture.capture = Bitmap(pixelWidth, pixelHeight);
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < picture.capture.pixels.size(); i += 4) {
        int shade = 236;
        if (background == BarBackground::textured) {
            noise = noise * 1664525u + 1013904223u;  // a fixed pseudo-random sequence
            shade = 224 + int(noise >> 28);          // 224...239
        }
        picture.capture.pixels[i] = std::uint8_t(shade);
        picture.capture.pixels[i + 1] = std::uint8_t(shade);
        picture.capture.pixels[i + 2] = std::uint8_t(shade + 2);
        picture.capture.pixels[i + 3] = 255;
    }

    static constexpr double kWidths[] = {22, 24, 26, 28, 30, 32, 36, 40};
    double right = barWidth - 120;
    for (int i = 0; i < items; ++i) {
        const double width = kWidths[i % 8];
        const double left = right - width;
        const int px = int(left * scale);
        const int pw = int(width * scale);
        // A dark glyph with margins of a quarter of the item's width on each side.
        for (int y = pixelHeight / 4; y < pixelHeight - pixelHeight / 4; ++y) {
            for (int x = px + pw / 4; x < px + pw - pw / 4; ++x) {
                if ((x * 7 + y * 3 + i) % 5 < 3) {
                    std::uint8_t* p = picture.capture.pixel(x, y);
                    p[0] = p[1] = p[2] = std::uint8_t(30 + (x + y) % 20);
                }
            }
        }
        BarApp app;
        app.bundleID = keyPrefix + std::to_string(i);
        app.name = app.bundleID;
        app.frames = {{left, 0, width, barHeight}};
        picture.apps.push_back(std::move(app));
        right = left;
    }
    return picture;
}

}  // namespace tuckly::bench
