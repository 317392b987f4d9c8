#pragma once

// Text measured with a real font: pango over cairo with Inter (the closest free face to the
// macOS system font) at 72 dpi, so that one point is one unit as in AppKit.

#include <memory>
#include <string>

#include "platform/text_metrics.h"

namespace tuckly::sim {

class PangoTextMetrics final : public TextMetrics {
  public:
    // family: the font used as the system font; fontconfig falls back when it is missing.
    explicit PangoTextMetrics(std::string family = "Inter");
    ~PangoTextMetrics() override;
    PangoTextMetrics(const PangoTextMetrics&) = delete;
    PangoTextMetrics& operator=(const PangoTextMetrics&) = delete;

    Size sizeWithSystemFont(const std::string& text, double pointSize) override;

  private:
    struct Pango;
    std::string family_;
    std::unique_ptr<Pango> pango_;
};

}  // namespace tuckly::sim
