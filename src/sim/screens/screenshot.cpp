#include "sim/screens/screenshot.h"

#include <cairo.h>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "sim/model/desktop.h"
#include "sim/screens/cairo_drawing.h"
#include "sim/screens/menu_bar_renderer.h"
#include "sim/screens/panel_drawing.h"
#include "sim/screens/window_server.h"

namespace tuckly::sim {

namespace {

// A picture larger than this is a mistake in the desktop's screens, not a desktop.
constexpr double kLargestPixels = 128.0 * 1024 * 1024;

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

// PNG stores straight alpha: each colour of a partly transparent pixel (the panel's rounded
// corners) divided by its alpha, rounded; opaque pixels stay as they are.
std::vector<std::uint8_t> straightAlpha(const Bitmap& bitmap) {
    std::vector<std::uint8_t> pixels = bitmap.pixels;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned alpha = pixels[i + 3];
        if (alpha == 255)
            continue;
        for (std::size_t c = 0; c < 3; ++c) {
            pixels[i + c] =
                alpha == 0
                    ? 0
                    : std::uint8_t(std::min(255u, (pixels[i + c] * 255u + alpha / 2) / alpha));
        }
    }
    return pixels;
}

void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

void keepPngError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

// RGBA rows (straight alpha) as a PNG file appended to `out`. The page fetches a new picture
// at every change, so speed counts more than size: the fastest deflate level and one filter
// (each pixel less the one to its left, which flattens a bar's even background) instead of
// trying all five on every row. libpng reports errors by a long jump back here, so nothing in
// this function owns what a destructor would have to free.
bool deflatePng(const std::uint8_t* pixels, int width, int height, std::vector<unsigned char>& out,
                std::string& error) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, keepPngError, ignorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    out.reserve(out.size() + std::size_t(width) * std::size_t(height));
    png_set_write_fn(png, &out, appendPngBytes, flushNothing);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t stride = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        png_write_row(png, pixels + std::size_t(y) * stride);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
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
            case ServerWindowKind::tucklyWindow:
                drawDocumentWindow(cr, *window);
                break;
            case ServerWindowKind::tucklyPanel:
                break;  // drawn from its description, over everything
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
        drawPanel(cr, *visiblePanel, toTopLeft(visiblePanel->frame, screens.front().frame.height));
    return bitmapFromSurface(surface.get());
}

std::variant<std::vector<unsigned char>, std::string> encodePng(const Bitmap& bitmap) {
    if (bitmap.empty())
        return std::string(
            "there is nothing to draw (no screens, or screens too large for one "
            "picture)");
    const std::vector<std::uint8_t> pixels = straightAlpha(bitmap);
    std::vector<unsigned char> bytes;
    std::string error;
    if (!deflatePng(pixels.data(), bitmap.width, bitmap.height, bytes, error))
        return "cannot encode the picture: " + error;
    return bytes;
}

std::optional<std::string> writePng(const Bitmap& bitmap, const std::filesystem::path& file) {
    auto encoded = encodePng(bitmap);
    if (auto* message = std::get_if<std::string>(&encoded))
        return *message;
    const auto& bytes = std::get<std::vector<unsigned char>>(encoded);
    const auto failure = [&file](int error) {
        return "cannot write " + file.string() + ": " +
               (error == ELOOP ? std::string("it is a link, which is not followed")
                               : std::error_code(error, std::generic_category()).message());
    };
    // A link in the file's place, even one to nothing yet, would carry the write wherever it
    // points: past a check of the path that was made before the link was there or followed.
    const int out =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out < 0)
        return failure(errno);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(out, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0) {
            const int error = step < 0 ? errno : EIO;
            ::close(out);
            return failure(error);
        }
        written += std::size_t(step);
    }
    if (::close(out) != 0)
        return failure(errno);
    return std::nullopt;
}

}  // namespace tuckly::sim
