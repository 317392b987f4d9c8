#pragma once

// Localization over the main bundle's Localizable.strings.

#include "platform/localization.h"

namespace tuckly::mac {

class MacLocalization final : public Localization {
  public:
    std::string localizedString(const std::string& key) override;
};

}  // namespace tuckly::mac
