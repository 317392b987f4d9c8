#pragma once

#include <string>

namespace tuckly {

// The application's string table: every user-visible text is its own key, and the English
// text is both key and fallback.
class Localization {
  public:
    virtual ~Localization() = default;
    virtual std::string localizedString(const std::string& key) = 0;
};

}  // namespace tuckly
