#pragma once

// The app's string table when no translation exists: every key is its own English text.

#include "platform/localization.h"

namespace tuckly::sim {

class EnglishLocalization final : public Localization {
  public:
    std::string localizedString(const std::string& key) override { return key; }
};

}  // namespace tuckly::sim
