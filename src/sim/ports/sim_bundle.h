#pragma once

// NSBundle mainBundle of one process: where it was launched from and its identifier (none for
// a bundle whose Info.plist has no CFBundleIdentifier).

#include <optional>
#include <string>

#include "platform/bundle.h"

namespace tuckly::sim {

class SimBundle final : public Bundle {
  public:
    SimBundle(std::string path, std::optional<std::string> identifier)
        : path_(std::move(path)), identifier_(std::move(identifier)) {}

    std::string bundlePath() const override { return path_; }
    std::optional<std::string> bundleIdentifier() const override { return identifier_; }

  private:
    std::string path_;
    std::optional<std::string> identifier_;
};

}  // namespace tuckly::sim
