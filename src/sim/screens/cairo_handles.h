#pragma once

// Owning handles for the cairo and pango objects the renderer and the screenshot draw with.

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>

namespace tuckly::sim {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
struct LayoutDeleter {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
struct FontDeleter {
    void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};

}  // namespace tuckly::sim
