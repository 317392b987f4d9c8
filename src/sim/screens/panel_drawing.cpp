#include "sim/screens/panel_drawing.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "sim/screens/cairo_drawing.h"

namespace tuckly::sim {

namespace {

constexpr double kPi = 3.14159265358979323846;
// A picture larger than this is a mistake in the panel's frame, not a panel.
constexpr double kLargestPixels = 16.0 * 1024 * 1024;
// The label colour the buttons are tinted with.
constexpr double kLabel = 0.12;

// A panel's content coordinates (bottom-left origin, y up) in the user space the panel is
// drawn at.
Rect inPanel(const PanelRect& rect, const Rect& panel) {
    return Rect{panel.x + rect.x, panel.y + panel.height - rect.maxY(), rect.width, rect.height};
}

void traceEye(cairo_t* cr, double cx, double cy, double size) {
    const double w = size / 2;
    const double h = size * 0.32;
    cairo_move_to(cr, cx - w, cy);
    cairo_curve_to(cr, cx - w / 2, cy - h, cx + w / 2, cy - h, cx + w, cy);
    cairo_curve_to(cr, cx + w / 2, cy + h, cx - w / 2, cy + h, cx - w, cy);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, size * 0.14, 0, 2 * kPi);
}

void traceGear(cairo_t* cr, double cx, double cy, double size) {
    const double outer = size / 2;
    const double inner = size * 0.36;
    constexpr int kTeeth = 8;
    for (int i = 0; i < 2 * kTeeth; ++i) {
        const double from = 2 * kPi * i / (2 * kTeeth);
        const double to = 2 * kPi * (i + 1) / (2 * kTeeth);
        const double r = i % 2 == 0 ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(from), cy + r * std::sin(from));
        else
            cairo_line_to(cr, cx + r * std::cos(from), cy + r * std::sin(from));
        cairo_line_to(cr, cx + r * std::cos(to), cy + r * std::sin(to));
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, size * 0.14, 0, 2 * kPi);
}

void tracePower(cairo_t* cr, double cx, double cy, double size) {
    const double r = size * 0.42;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, -kPi / 2 + 0.6, 3 * kPi / 2 - 0.6);
    cairo_move_to(cr, cx, cy - size / 2);
    cairo_line_to(cr, cx, cy);
}

// A system symbol, drawn in outline at its configured point size; symbols this desktop has no
// drawing for show their name's initial in a rounded outline.
void drawSymbol(cairo_t* cr, const Image& image, const Rect& frame) {
    const double size = image.symbolConfiguration ? image.symbolConfiguration->pointSize : 13;
    const double cx = frame.x + frame.width / 2;
    const double cy = frame.y + frame.height / 2;
    cairo_save(cr);
    cairo_set_source_rgb(cr, kLabel, kLabel, kLabel);
    cairo_set_line_width(cr, 1.3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    const std::string& name = image.name;
    if (name == "eye" || name == "eye.slash") {
        traceEye(cr, cx, cy, size);
        cairo_stroke(cr);
        if (name == "eye.slash") {
            cairo_move_to(cr, cx - size / 2, cy - size / 2);
            cairo_line_to(cr, cx + size / 2, cy + size / 2);
            cairo_stroke(cr);
        }
    } else if (name == "gearshape") {
        traceGear(cr, cx, cy, size);
        cairo_stroke(cr);
    } else if (name == "power") {
        tracePower(cr, cx, cy, size);
        cairo_stroke(cr);
    } else {
        roundedRect(cr, Rect{cx - size / 2, cy - size / 2, size, size}, 3);
        cairo_stroke(cr);
        drawText(cr, name.empty() ? "?" : name.substr(0, 1), size * 0.7, cx - size * 0.2,
                 cy - size * 0.45);
    }
    cairo_restore(cr);
}

// The search field as NSSearchField draws it: a white rounded box with its text, or the
// placeholder in grey while it is empty.
void drawSearchField(cairo_t* cr, const PanelSearchField& field, const Rect& frame) {
    roundedRect(cr, Rect{frame.x + 0.5, frame.y + 0.5, frame.width - 1, frame.height - 1}, 6);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    const bool empty = field.text.empty();
    const double shade = empty ? 0.55 : kLabel;
    cairo_set_source_rgb(cr, shade, shade, shade);
    cairo_save(cr);
    cairo_rectangle(cr, frame.x + 2, frame.y, frame.width - 4, frame.height);
    cairo_clip(cr);
    drawText(cr, empty ? field.placeholder : field.text, 11, frame.x + 7,
             frame.y + (frame.height - 11) / 2 - 2);
    cairo_restore(cr);
}

void drawButton(cairo_t* cr, const PanelButton& button, const Rect& frame) {
    if (button.backgroundColor == Color::selectedContentBackground) {
        roundedRect(cr, frame, button.cornerRadius);
        cairo_set_source_rgba(cr, 0.0, 0.39, 0.86, 0.35);
        cairo_fill(cr);
    }
    if (button.attributedTitle) {
        cairo_set_source_rgb(cr, kLabel, kLabel, kLabel);
        // The title centred in its cell, as a borderless button draws it.
        drawText(cr, button.attributedTitle->string, button.attributedTitle->systemFontSize,
                 frame.x + 6,
                 frame.y + (frame.height - button.attributedTitle->systemFontSize) / 2 - 2);
        return;
    }
    if (!button.image)
        return;  // a symbol the platform does not know: a button without an image
    const Image& image = *button.image;
    if (image.kind == Image::Kind::bitmap && image.bitmap) {
        const Size size = image.size.width > 0 ? image.size : frame.size();
        // Not scaled: the picture at its own size, centred in the button.
        paintBitmap(cr, *image.bitmap,
                    Rect{frame.x + (frame.width - size.width) / 2,
                         frame.y + (frame.height - size.height) / 2, size.width, size.height});
        return;
    }
    drawSymbol(cr, image, frame);
}

}  // namespace

void drawPanel(cairo_t* cr, const PanelDescription& description, const Rect& at) {
    cairo_save(cr);
    // The outline's stroke lies inside the frame, as the panel's own edge.
    const Rect outline{at.x + 0.5, at.y + 0.5, at.width - 1, at.height - 1};
    roundedRect(cr, outline, std::max(1.0, description.contentView.cornerRadius));
    cairo_set_source_rgba(cr, 0.95, 0.95, 0.96, 0.97);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    for (const PanelButton& button : description.buttons)
        drawButton(cr, button, inPanel(button.frame, at));
    if (description.separator) {
        const Rect line = inPanel(description.separator->frame, at);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
        cairo_rectangle(cr, line.x, line.y, std::max(1.0, line.width), std::max(1.0, line.height));
        cairo_fill(cr);
    }
    if (description.searchField)
        drawSearchField(cr, *description.searchField, inPanel(description.searchField->frame, at));
    cairo_restore(cr);
}

Bitmap renderPanel(const PanelDescription& description, double scale) {
    const double width = std::ceil(description.frame.width * scale);
    const double height = std::ceil(description.frame.height * scale);
    if (!(scale > 0 && width >= 1 && height >= 1 && width * height <= kLargestPixels))
        return Bitmap();
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return Bitmap();
    std::unique_ptr<cairo_t, ContextDeleter> context(cairo_create(surface.get()));
    cairo_scale(context.get(), scale, scale);
    drawPanel(context.get(), description,
              Rect{0, 0, description.frame.width, description.frame.height});
    return bitmapFromSurface(surface.get());
}

double scaleAt(const std::vector<ScreenConfig>& screens, const ScreenRect& frame) {
    if (screens.empty())
        return 1;
    const ScreenPoint centre{frame.x + frame.width / 2, frame.y + frame.height / 2};
    for (const ScreenConfig& screen : screens) {
        if (screen.frame.contains(centre))
            return screen.scale;
    }
    return screens.front().scale;
}

}  // namespace tuckly::sim
