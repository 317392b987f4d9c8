#include "sim/screens/menu_bar_renderer.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "sim/model/desktop.h"
#include "sim/screens/cairo_drawing.h"
#include "sim/screens/cairo_handles.h"

namespace tuckly::sim {

namespace {

constexpr const char* kClockText = "Mon 9:41";
constexpr double kPi = 3.14159265358979323846;

void setInk(cairo_t* cr) {
    cairo_set_source_rgb(cr, kBarInk[0] / 255.0, kBarInk[1] / 255.0, kBarInk[2] / 255.0);
}

// Text centred on (cx, cy), in points (the context's user space is points).
void drawCentredText(cairo_t* cr, const std::string& text, const char* face, double size, double cx,
                     double cy) {
    std::unique_ptr<PangoLayout, LayoutDeleter> layout(pango_cairo_create_layout(cr));
    // 72 dpi: one font point is one unit of user space, as in AppKit.
    pango_cairo_context_set_resolution(pango_layout_get_context(layout.get()), 72);
    pango_layout_context_changed(layout.get());
    std::unique_ptr<PangoFontDescription, FontDeleter> font(
        pango_font_description_from_string(face));
    pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_text(layout.get(), text.c_str(), -1);
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), &ink, &logical);
    const double width = double(logical.width) / PANGO_SCALE;
    const double inkTop = double(ink.y) / PANGO_SCALE;
    const double inkHeight = double(ink.height) / PANGO_SCALE;
    cairo_move_to(cr, cx - width / 2, cy - inkTop - inkHeight / 2);
    setInk(cr);
    pango_cairo_show_layout(cr, layout.get());
}

void traceShape(cairo_t* cr, PictureShape shape, double cx, double cy, double size) {
    const double r = size / 2;
    switch (shape) {
        case PictureShape::circle:
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
            break;
        case PictureShape::square:
            cairo_rectangle(cr, cx - r, cy - r, size, size);
            break;
        case PictureShape::diamond:
            cairo_move_to(cr, cx, cy - r);
            cairo_line_to(cr, cx + r, cy);
            cairo_line_to(cr, cx, cy + r);
            cairo_line_to(cr, cx - r, cy);
            cairo_close_path(cr);
            break;
        case PictureShape::triangle:
            cairo_move_to(cr, cx, cy - r);
            cairo_line_to(cr, cx + r, cy + r);
            cairo_line_to(cr, cx - r, cy + r);
            cairo_close_path(cr);
            break;
    }
}

void drawItem(cairo_t* cr, const MenuBarScene::Item& item) {
    const Rect& f = item.frame;
    const ItemPicture& picture = item.picture;
    if (picture.kind == ItemPicture::Kind::blank || f.width <= 0 || f.height <= 0)
        return;

    cairo_save(cr);
    cairo_rectangle(cr, f.x, f.y, f.width, f.height);
    cairo_clip(cr);
    const double cx = f.x + f.width / 2;
    const double cy = f.y + f.height / 2;
    // Plain margins on both sides, wide enough to stay clean at any scale.
    const double margin = std::max(3.0, f.width * 0.18);
    const double room = std::max(0.0, f.width - 2 * margin);

    switch (picture.kind) {
        case ItemPicture::Kind::blank:
            break;
        case ItemPicture::Kind::edge:
            setInk(cr);
            cairo_rectangle(cr, f.x, f.y + f.height * 0.35, f.width, f.height * 0.3);
            cairo_fill(cr);
            break;
        case ItemPicture::Kind::outline: {
            const double size = std::min(room, f.height * 0.62);
            traceShape(cr, picture.shape, cx, cy, size);
            setInk(cr);
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
            if (!picture.label.empty())
                drawCentredText(cr, picture.label, "Inter Bold", size * 0.5, cx, cy);
            break;
        }
        case ItemPicture::Kind::text:
        case ItemPicture::Kind::clock: {
            // Kept inside the item's margins whatever the label's length.
            const double inset = 2;
            cairo_rectangle(cr, f.x + inset, f.y, std::max(0.0, f.width - 2 * inset), f.height);
            cairo_clip(cr);
            drawCentredText(cr, picture.label, "Inter Medium", std::min(13.0, f.height * 0.55), cx,
                            cy);
            break;
        }
        case ItemPicture::Kind::wifi: {
            setInk(cr);
            cairo_set_line_width(cr, 1.6);
            const double baseY = cy + f.height * 0.22;
            for (int ring = 1; ring <= 3; ++ring) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx, baseY, ring * std::min(room, f.height) * 0.16, -0.75 * kPi,
                          -0.25 * kPi);
                cairo_stroke(cr);
            }
            cairo_arc(cr, cx, baseY, 1.2, 0, 2 * kPi);
            cairo_fill(cr);
            break;
        }
        case ItemPicture::Kind::battery: {
            const double width = std::min(room, 24.0);
            const double height = f.height * 0.42;
            setInk(cr);
            cairo_set_line_width(cr, 1.2);
            cairo_rectangle(cr, cx - width / 2, cy - height / 2, width - 2, height);
            cairo_stroke(cr);
            cairo_rectangle(cr, cx - width / 2 + 2, cy - height / 2 + 2, (width - 6) * 0.8,
                            height - 4);
            cairo_rectangle(cr, cx + width / 2 - 1.5, cy - height / 6, 1.5, height / 3);
            cairo_fill(cr);
            break;
        }
    }
    cairo_restore(cr);
}

}  // namespace

MenuBarScene menuBarScene(const Desktop& desktop, std::size_t screen) {
    MenuBarScene scene;
    const std::vector<ScreenConfig>& screens = desktop.screens();
    if (screen >= screens.size())
        return scene;
    const Rect frame = topLeftFrame(screens, screen);
    scene.bar = Rect{frame.x, frame.y, frame.width, screens[screen].menuBarHeight};

    for (const BarItem& item : desktop.menuBarLayout()) {
        if (item.onBar && item.screen == int(screen))
            scene.items.push_back(sceneItem(desktop, item));
    }
    return scene;
}

MenuBarScene::Item sceneItem(const Desktop& desktop, const BarItem& item) {
    ItemPicture picture;
    switch (item.kind) {
        case BarItemKind::clock:
            picture = clockPicture(kClockText);
            break;
        case BarItemKind::systemItem:
            picture = systemItemPicture(item.systemItemKey.value_or(""));
            break;
        case BarItemKind::ownItem:
            picture.kind = ItemPicture::Kind::outline;
            picture.shape = PictureShape::diamond;
            break;
        case BarItemKind::appItem:
            if (auto look = desktop.apps().itemLook(item.owner, std::size_t(item.itemIndex)))
                picture = appItemPicture(look->picture, look->appName, item.key, item.itemIndex);
            break;
    }
    return {item.frame, std::move(picture)};
}

Bitmap renderMenuBar(const MenuBarScene& scene, int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || scene.bar.width <= 0 || scene.bar.height <= 0 ||
        static_cast<long long>(pixelWidth) * pixelHeight > kLargestBarPixels)
        return Bitmap();
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return Bitmap();
    std::unique_ptr<cairo_t, ContextDeleter> context(cairo_create(surface.get()));
    cairo_t* cr = context.get();

    if (scene.background) {
        cairo_set_source_rgb(cr, kBarBackground[0] / 255.0, kBarBackground[1] / 255.0,
                             kBarBackground[2] / 255.0);
        cairo_paint(cr);
    }
    // User space: global top-left points, the window scaled to fill the bitmap.
    cairo_scale(cr, pixelWidth / scene.bar.width, pixelHeight / scene.bar.height);
    cairo_translate(cr, -scene.bar.x, -scene.bar.y);
    for (const MenuBarScene::Item& item : scene.items)
        drawItem(cr, item);
    return bitmapFromSurface(surface.get());
}

Bitmap renderScreenMenuBar(const Desktop& desktop, std::size_t screen) {
    if (screen >= desktop.screens().size())
        return Bitmap();
    const double scale = desktop.screens()[screen].scale;
    const MenuBarScene scene = menuBarScene(desktop, screen);
    const double width = std::round(scene.bar.width * scale);
    const double height = std::round(scene.bar.height * scale);
    if (!(width * height <= double(kLargestBarPixels)))
        return Bitmap();  // before the conversions below could overflow
    return renderMenuBar(scene, int(width), int(height));
}

}  // namespace tuckly::sim
