#pragma once

// Small real-pixel pictures for the slicing tests: opaque grey bitmaps whose brightness is the
// grey value itself, and item pictures drawn onto them with plain margins.

#include <cstdint>

#include "platform/bitmap.h"

namespace tuckly::test_pictures {

inline void setGray(Bitmap& bitmap, int x, int y, int gray, int alpha = 255) {
    std::uint8_t* p = bitmap.pixel(x, y);
    p[0] = p[1] = p[2] = std::uint8_t(gray);
    p[3] = std::uint8_t(alpha);
}

inline Bitmap grayBitmap(int width, int height, int gray) {
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            setGray(bitmap, x, y, gray);
    }
    return bitmap;
}

// An item picture over the pixel columns [left, left + width): ink in the rows between the top
// and bottom quarter, 3 columns in from each side, in a pattern that depends on the position
// so that a crop taken elsewhere never equals it.
inline void drawItem(Bitmap& bitmap, int left, int width, int ink = 20) {
    for (int y = bitmap.height / 4; y < bitmap.height - bitmap.height / 4; ++y) {
        for (int x = left + 3; x < left + width - 3; ++x) {
            if ((x + y) % 3 != 0)
                setGray(bitmap, x, y, ink + (x % 7));
        }
    }
}

// The pixels of bitmap in columns [left, left + width), all rows.
inline Bitmap columns(const Bitmap& bitmap, int left, int width) {
    Bitmap part(width, bitmap.height);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 4; ++c)
                part.pixel(x, y)[c] = bitmap.pixel(left + x, y)[c];
        }
    }
    return part;
}

}  // namespace tuckly::test_pictures
