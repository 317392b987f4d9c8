#pragma once

// NSImage's symbol and named images.

#include "platform/image.h"

namespace tuckly::mac {

class MacImages final : public Images {
  public:
    std::optional<Image> systemSymbol(const std::string& name,
                                      const std::string& accessibilityDescription) override;
    Image applicationIcon() override;
};

}  // namespace tuckly::mac
