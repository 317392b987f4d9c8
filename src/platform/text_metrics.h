#pragma once

// Measuring text as NSString's sizeWithAttributes: does with the system font.

#include <string>

#include "platform/geometry.h"

namespace tuckly {

class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    // sizeWithAttributes: with NSFontAttributeName = [NSFont systemFontOfSize:pointSize]; the
    // size in points, unrounded. Main thread.
    virtual Size sizeWithSystemFont(const std::string& text, double pointSize) = 0;
};

}  // namespace tuckly
