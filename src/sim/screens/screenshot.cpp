#include "sim/screens/screenshot.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <memory>
#include <system_error>

#include "sim/model/desktop.h"
#include "sim/screens/cairo_handles.h"
#include "sim/screens/menu_bar_renderer.h"
#include "sim/screens/window_server.h"

namespace tuckly::sim {

namespace {

// A picture larger than this is a mistake in the desktop's screens, not a desktop.
constexpr double kLargestPixels = 128.0 * 1024 * 1024;

using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Our premultiplied R, G, B, A bytes as cairo's native-endian premultiplied ARGB words.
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

// A bitmap painted to fill a rectangle of user space.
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
    const double pi = 3.14159265358979323846;
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.maxX() - radius, r.minY() + radius, radius, -pi / 2, 0);
    cairo_arc(cr, r.maxX() - radius, r.maxY() - radius, radius, 0, pi / 2);
    cairo_arc(cr, r.minX() + radius, r.maxY() - radius, radius, pi / 2, pi);
    cairo_arc(cr, r.minX() + radius, r.minY() + radius, radius, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void drawDocumentWindow(cairo_t* cr, const ServerWindow& window) {
    const Rect& r = window.bounds;
    roundedRect(cr, r, 10);
    cairo_set_source_rgb(cr, 0.98, 0.98, 0.98);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.91);
    cairo_rectangle(cr, r.x + 1, r.y + 1, r.width - 2, 27);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    drawText(cr, window.name.value_or(""), 13, r.x + 80, r.y + 6);
}

void drawAppMenu(cairo_t* cr, const ServerWindow& window) {
    const Rect& r = window.bounds;
    roundedRect(cr, r, 6);
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.97);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    drawText(cr, window.ownerName, 13, r.x + 12, r.y + 6);
}

// A panel's content coordinates (bottom-left origin, y up) in global top-left points.
Rect inPanel(const PanelRect& rect, const Rect& panel) {
    return Rect{panel.x + rect.x, panel.y + panel.height - rect.maxY(), rect.width, rect.height};
}

void drawPanel(cairo_t* cr, const PanelDescription& description, double mainHeight) {
    const Rect panel = toTopLeft(description.frame, mainHeight);
    roundedRect(cr, panel, std::max(1.0, description.contentView.cornerRadius));
    cairo_set_source_rgba(cr, 0.95, 0.95, 0.96, 0.97);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    for (const PanelButton& button : description.buttons) {
        const Rect frame = inPanel(button.frame, panel);
        if (button.image && button.image->kind == Image::Kind::bitmap && button.image->bitmap) {
            const Size size = button.image->size;
            const Rect picture{frame.x + (frame.width - size.width) / 2,
                               frame.y + (frame.height - size.height) / 2, size.width, size.height};
            paintBitmap(cr, *button.image->bitmap, picture);
        } else if (button.attributedTitle) {
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
            drawText(cr, button.attributedTitle->string, button.attributedTitle->systemFontSize,
                     frame.x + 2, frame.y + 2);
        } else {
            // A control or a symbol: an outline and the symbol's initial.
            roundedRect(cr, Rect{frame.x + 2, frame.y + 2, frame.width - 4, frame.height - 4}, 4);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
            cairo_stroke(cr);
            const std::string name = button.image ? button.image->name : "";
            drawText(cr, name.empty() ? "?" : name.substr(0, 1), 10, frame.x + frame.width / 2 - 3,
                     frame.y + frame.height / 2 - 7);
        }
    }
    if (description.separator) {
        const Rect line = inPanel(description.separator->frame, panel);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
        cairo_rectangle(cr, line.x, line.y, std::max(1.0, line.width), std::max(1.0, line.height));
        cairo_fill(cr);
    }
}

}  // namespace

Bitmap screenshot(const Desktop& desktop, const std::optional<PanelDescription>& visiblePanel) {
    const std::vector<ScreenConfig>& screens = desktop.screens();
    if (screens.empty())
        return Bitmap();
    Rect bounds = topLeftFrame(screens, 0);
    for (std::size_t s = 1; s < screens.size(); ++s) {
        const Rect frame = topLeftFrame(screens, s);
        const double minX = std::min(bounds.minX(), frame.minX());
        const double minY = std::min(bounds.minY(), frame.minY());
        const double maxX = std::max(bounds.maxX(), frame.maxX());
        const double maxY = std::max(bounds.maxY(), frame.maxY());
        bounds = Rect{minX, minY, maxX - minX, maxY - minY};
    }
    const double scale = screens.front().scale;
    const double width = std::ceil(bounds.width * scale);
    const double height = std::ceil(bounds.height * scale);
    if (!(width * height <= kLargestPixels))
        return Bitmap();

    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return Bitmap();
    std::unique_ptr<cairo_t, ContextDeleter> context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -bounds.x, -bounds.y);

    for (std::size_t s = 0; s < screens.size(); ++s) {
        const Rect frame = topLeftFrame(screens, s);
        cairo_set_source_rgb(cr, 0.33, 0.45, 0.6);
        cairo_rectangle(cr, frame.x, frame.y, frame.width, frame.height);
        cairo_fill(cr);
    }

    const std::vector<ServerWindow> windows = onScreenWindows(desktop);
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        switch (window->kind) {
            case ServerWindowKind::appWindow:
                drawDocumentWindow(cr, *window);
                break;
            case ServerWindowKind::menuBar: {
                const MenuBarScene scene = menuBarScene(desktop, std::size_t(window->screen));
                paintBitmap(cr,
                            renderMenuBar(scene, int(std::round(scene.bar.width * scale)),
                                          int(std::round(scene.bar.height * scale))),
                            scene.bar);
                break;
            }
            case ServerWindowKind::statusItem:
                break;  // drawn with its bar
            case ServerWindowKind::appMenu:
                drawAppMenu(cr, *window);
                break;
        }
    }
    if (visiblePanel)
        drawPanel(cr, *visiblePanel, screens.front().frame.height);
    return bitmapFromSurface(surface.get());
}

std::variant<std::vector<unsigned char>, std::string> encodePng(const Bitmap& bitmap) {
    if (bitmap.empty())
        return std::string(
            "there is nothing to draw (no screens, or screens too large for one "
            "picture)");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(bitmap.width);
    image.height = png_uint_32(bitmap.height);
    image.format = PNG_FORMAT_RGBA;
    const png_int_32 stride = png_int_32(bitmap.width) * 4;
    // Every pixel drawn here is opaque, so premultiplied and straight alpha agree.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, bitmap.pixels.data(), stride,
                                   nullptr)) {
        std::string message = std::string("cannot encode the picture: ") + image.message;
        png_image_free(&image);
        return message;
    }
    std::vector<unsigned char> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, bitmap.pixels.data(), stride,
                                   nullptr)) {
        std::string message = std::string("cannot encode the picture: ") + image.message;
        png_image_free(&image);
        return message;
    }
    bytes.resize(size);
    return bytes;
}

std::optional<std::string> writePng(const Bitmap& bitmap, const std::filesystem::path& file) {
    auto encoded = encodePng(bitmap);
    if (auto* message = std::get_if<std::string>(&encoded))
        return *message;
    const auto& bytes = std::get<std::vector<unsigned char>>(encoded);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out)
        return "cannot write " + file.string() + ": " +
               std::error_code(errno, std::generic_category()).message();
    return std::nullopt;
}

}  // namespace tuckly::sim
