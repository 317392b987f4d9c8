#pragma once

// Localization over the main bundle's Localizable.strings.

#include "platform/localization.h"

namespace tuckly::mac {

class MacLocalization final : public Localization {
  public:
    std::string localizedString(const std::string& key) override;
    std::string localizedCount(const std::string& key, long count) override;
};

}  // namespace tuckly::mac
