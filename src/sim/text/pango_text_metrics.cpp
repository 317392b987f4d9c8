#include "sim/text/pango_text_metrics.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tuckly::sim {
namespace {

struct GObjectRelease {
    void operator()(void* object) const { g_object_unref(object); }
};
struct FontDescriptionRelease {
    void operator()(PangoFontDescription* description) const {
        pango_font_description_free(description);
    }
};
struct GFree {
    void operator()(char* text) const { g_free(text); }
};

// The platform's resolution: one point per pixel.
constexpr double kPointsPerInch = 72;
// Far beyond any real font size; keeps pango's integer sizes in range.
constexpr double kLargestPointSize = 4096;

}  // namespace

// A font map of our own rather than pango's shared default, so that instances never share
// state; main thread only, as NSString's measuring is used here.
struct PangoTextMetrics::Pango {
    std::unique_ptr<PangoFontMap, GObjectRelease> fontMap{pango_cairo_font_map_new()};
    std::unique_ptr<PangoContext, GObjectRelease> context{
        pango_font_map_create_context(fontMap.get())};
    std::unique_ptr<PangoLayout, GObjectRelease> layout;

    Pango() {
        pango_cairo_context_set_resolution(context.get(), kPointsPerInch);
        layout.reset(pango_layout_new(context.get()));
    }
};

PangoTextMetrics::PangoTextMetrics(std::string family)
    : family_(std::move(family)), pango_(std::make_unique<Pango>()) {}

PangoTextMetrics::~PangoTextMetrics() = default;

Size PangoTextMetrics::sizeWithSystemFont(const std::string& text, double pointSize) {
    if (!(pointSize > 0) || !std::isfinite(pointSize))
        return {};
    std::unique_ptr<PangoFontDescription, FontDescriptionRelease> font(
        pango_font_description_new());
    pango_font_description_set_family(font.get(), family_.c_str());
    const double size = std::min(pointSize, kLargestPointSize);
    pango_font_description_set_size(font.get(), int(std::lround(size * PANGO_SCALE)));
    pango_layout_set_font_description(pango_->layout.get(), font.get());

    // Names come from other processes; pango wants valid UTF-8, so bad bytes become U+FFFD
    // instead of a warning and a cut-off string.
    std::unique_ptr<char, GFree> valid(g_utf8_make_valid(text.data(), gssize(text.size())));
    pango_layout_set_text(pango_->layout.get(), valid.get(), -1);

    PangoRectangle logical{};
    pango_layout_get_extents(pango_->layout.get(), nullptr, &logical);
    return {double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE};
}

}  // namespace tuckly::sim
