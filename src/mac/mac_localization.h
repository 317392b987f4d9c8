#pragma once

// Localization over the main bundle's Localizable.strings, and Localizable.stringsdict for
// the texts that show a count.

#include "platform/localization.h"

namespace tuckly::mac {

class MacLocalization final : public Localization {
  public:
    std::string localizedString(const std::string& key) override;
    std::string localizedCount(const std::string& key, long long count) override;
};

}  // namespace tuckly::mac
