#pragma once

// Small cairo helpers that the desktop's screenshot and the floating panel's picture share:
// bitmaps in and out of cairo surfaces, text in the system font, rounded rectangles. User
// space is points throughout; the caller scales the context to the pixels it wants.

#include <cairo.h>

#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "sim/screens/cairo_handles.h"

namespace tuckly::sim {

using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Our premultiplied R, G, B, A bytes as a cairo image surface; null when cairo cannot make one.
Surface surfaceFromBitmap(const Bitmap& bitmap);

// An image surface's pixels as premultiplied R, G, B, A bytes.
Bitmap bitmapFromSurface(cairo_surface_t* surface);

// A bitmap painted to fill a rectangle of user space. Nothing for an empty bitmap or rectangle.
void paintBitmap(cairo_t* cr, const Bitmap& bitmap, const Rect& into);

// Text in the system font at `size` points, its layout's top-left corner at (x, y), in the
// current source colour.
void drawText(cairo_t* cr, const std::string& text, double size, double x, double y);

// Adds a closed rounded rectangle to the current path.
void roundedRect(cairo_t* cr, const Rect& r, double radius);

}  // namespace tuckly::sim
