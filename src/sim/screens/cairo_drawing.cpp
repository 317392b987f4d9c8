#include "sim/screens/cairo_drawing.h"

#include <pango/pangocairo.h>

#include <cstdint>

namespace tuckly::sim {

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

// cairo's ARGB32 is a native-endian premultiplied 32-bit word per pixel.
Surface surfaceFromBitmap(const Bitmap& bitmap) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < bitmap.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < bitmap.width; ++x) {
            const std::uint8_t* p = bitmap.pixel(x, y);
            row[x] = std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 |
                     std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

Bitmap bitmapFromSurface(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            std::uint8_t* out = bitmap.pixel(x, y);
            out[0] = std::uint8_t(row[x] >> 16);
            out[1] = std::uint8_t(row[x] >> 8);
            out[2] = std::uint8_t(row[x]);
            out[3] = std::uint8_t(row[x] >> 24);
        }
    }
    return bitmap;
}

void paintBitmap(cairo_t* cr, const Bitmap& bitmap, const Rect& into) {
    if (bitmap.empty() || into.width <= 0 || into.height <= 0)
        return;
    Surface surface = surfaceFromBitmap(bitmap);
    if (!surface)
        return;
    cairo_save(cr);
    cairo_translate(cr, into.x, into.y);
    cairo_scale(cr, into.width / bitmap.width, into.height / bitmap.height);
    cairo_set_source_surface(cr, surface.get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void drawText(cairo_t* cr, const std::string& text, double size, double x, double y) {
    std::unique_ptr<PangoLayout, LayoutDeleter> layout(pango_cairo_create_layout(cr));
    // 72 dpi: one font point is one unit of user space, as in AppKit.
    pango_cairo_context_set_resolution(pango_layout_get_context(layout.get()), 72);
    pango_layout_context_changed(layout.get());
    std::unique_ptr<PangoFontDescription, FontDeleter> font(
        pango_font_description_from_string("Inter"));
    pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_text(layout.get(), text.c_str(), -1);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout.get());
}

void roundedRect(cairo_t* cr, const Rect& r, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.maxX() - radius, r.minY() + radius, radius, -kPi / 2, 0);
    cairo_arc(cr, r.maxX() - radius, r.maxY() - radius, radius, 0, kPi / 2);
    cairo_arc(cr, r.minX() + radius, r.maxY() - radius, radius, kPi / 2, kPi);
    cairo_arc(cr, r.minX() + radius, r.minY() + radius, radius, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

}  // namespace tuckly::sim
