#pragma once

// Bundle over NSBundle's main bundle.

#include "platform/bundle.h"

namespace tuckly::mac {

class MacBundle final : public Bundle {
  public:
    std::string bundlePath() const override;
    std::optional<std::string> bundleIdentifier() const override;
};

}  // namespace tuckly::mac
