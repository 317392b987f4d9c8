#include "row/glyph_slicer.h"

#include <memory>
#include <utility>

#include "row/bitmap_ops.h"
#include "row/glyph_screening.h"
#include "row/menu_bar_frames.h"

namespace tuckly {
namespace {

// The item keeps its distance from the right edge: its right edge lies as far left of the
// window's right edge as it lay left of the primary screen's right edge. Evaluated in exactly
// this order: another grouping can round differently and move a cut by a pixel.
double leftEdgeInWindow(const Rect& frame, const Rect& window, double primaryWidth) {
    return (window.maxX() - (primaryWidth - frame.maxX())) - frame.width - window.minX();
}

}  // namespace

ShotMap sliceGlyphs(const Bitmap& image, const Rect& windowFrame, double scale, double primaryWidth,
                    const std::vector<BarApp>& apps) {
    ShotMap shots;
    for (const BarApp& app : apps) {
        const std::vector<Rect> frames = sortedMenuBarFrames(app);
        std::vector<GlyphShot> list;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const Rect& frame = frames[i];
            const double lx = leftEdgeInWindow(frame, windowFrame, primaryWidth);
            const PixelRect cut{lx * scale, 0, frame.width * scale, double(image.height)};
            if (cut.minX() < 0 || cut.maxX() > image.width)
                continue;
            // As on the platform, the crop only refers to the capture's pixels; drawing it into
            // its context is the one copy, and that rendering, which holds exactly the crop's
            // pixels, is what the shot keeps.
            const std::optional<PixelBox> crop = cropBox(image, cut);
            if (!crop)
                continue;
            Bitmap rendered = renderPremultipliedRGBA(image, *crop);
            if (!renderedLooksLikeGlyph(rendered))
                continue;
            list.push_back(
                GlyphShot{int(i), frame.minX(), frame.width,
                          Image::fromBitmap(std::make_shared<const Bitmap>(std::move(rendered)),
                                            {frame.width, windowFrame.height})});
        }
        shots[app.bundleID] = std::move(list);
    }
    return shots;
}

}  // namespace tuckly
