#pragma once

#include <optional>
#include <string>

namespace tuckly {

// The main bundle (NSBundle mainBundle).
class Bundle {
  public:
    virtual ~Bundle() = default;
    virtual std::string bundlePath() const = 0;  // bundleURL's path
    virtual std::optional<std::string> bundleIdentifier() const = 0;
};

}  // namespace tuckly
