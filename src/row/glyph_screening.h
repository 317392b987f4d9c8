#pragma once

// Telling a whole menu-bar item from a bad cut: a real item has plain margins on both sides
// and some ink between them. A cut that slices through a neighbour, or an empty gap, fails.

#include <cstdint>

#include "platform/bitmap.h"

namespace tuckly {

// Brightness of a premultiplied pixel, (3R + 6G + B) / 10 with integer division: 0...255.
inline int pixelBrightness(const std::uint8_t* rgba) {
    return (3 * rgba[0] + 6 * rgba[1] + rgba[2]) / 10;
}

// The background estimate of a rendered crop: the brightnesses of rows 0, 1, h - 2 and h - 1
// of every column (4 x w values) sorted ascending, and the one at index count / 2. 0 for a
// bitmap less than two pixels high or a malformed one.
int backgroundBrightness(const Bitmap& rendered);

// True when the crop is at least 6 x 6 pixels, no pixel of columns 0, 1, w - 2 and w - 1
// differs from the background by more than 40, and more than 5 pixels of the columns between
// them do. The check reads its own rendering of the crop into an RGBA context.
bool looksLikeGlyph(const Bitmap& crop);

// The same check on a crop that has already been drawn into its context (for a caller that
// renders the crop straight from the capture and keeps the rendering as the picture).
bool renderedLooksLikeGlyph(const Bitmap& rendered);

}  // namespace tuckly
