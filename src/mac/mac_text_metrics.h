#pragma once

// Text sizes as AppKit measures them with the system font.

#include "platform/text_metrics.h"

namespace tuckly::mac {

class MacTextMetrics final : public TextMetrics {
  public:
    Size sizeWithSystemFont(const std::string& text, double pointSize) override;
};

}  // namespace tuckly::mac
