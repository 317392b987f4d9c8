#pragma once

// Points and rectangles in points, tagged with the coordinate space they live in, so that
// a frame from the Accessibility API can never be passed where AppKit expects a screen frame.
//
//   TopLeft:    origin at the top-left of the main display, y grows downwards. Item frames
//               (Accessibility), window-list bounds and capture window frames use it.
//   BottomLeft: origin at the bottom-left of the main display, y grows upwards. Screen frames,
//               the pointer location and panel frames (AppKit) use it.

#include <algorithm>

namespace tuckly {

struct TopLeft {};
struct BottomLeft {};

template <class Space>
struct BasicPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const BasicPoint&, const BasicPoint&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

template <class Space>
struct BasicRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    Size size() const { return {width, height}; }
    BasicPoint<Space> origin() const { return {x, y}; }

    // Half-open on the far edges, as CGRectContainsPoint.
    bool contains(BasicPoint<Space> p) const {
        return width > 0 && height > 0 && p.x >= minX() && p.x < maxX() && p.y >= minY() &&
               p.y < maxY();
    }
    friend bool operator==(const BasicRect&, const BasicRect&) = default;
};

// As NSMouseInRect in an unflipped space: the pointer location AppKit reports on the top row of
// pixels is the screen's maxY, so the top edge is inside and the bottom edge outside.
inline bool mouseInRect(BasicPoint<BottomLeft> p, const BasicRect<BottomLeft>& r) {
    return r.width > 0 && r.height > 0 && p.x >= r.minX() && p.x < r.maxX() && p.y > r.minY() &&
           p.y <= r.maxY();
}

using Point = BasicPoint<TopLeft>;
using Rect = BasicRect<TopLeft>;
using ScreenPoint = BasicPoint<BottomLeft>;
using ScreenRect = BasicRect<BottomLeft>;

// Converts between the two spaces. mainHeight is the height of the first screen of the
// system's screen list (0 when there is none).
inline Rect toTopLeft(const ScreenRect& r, double mainHeight) {
    return {r.x, mainHeight - r.maxY(), r.width, r.height};
}
inline ScreenRect toBottomLeft(const Rect& r, double mainHeight) {
    return {r.x, mainHeight - r.maxY(), r.width, r.height};
}
inline Point toTopLeft(ScreenPoint p, double mainHeight) {
    return {p.x, mainHeight - p.y};
}
inline ScreenPoint toBottomLeft(Point p, double mainHeight) {
    return {p.x, mainHeight - p.y};
}

}  // namespace tuckly
