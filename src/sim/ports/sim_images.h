#pragma once

// NSImage's symbol and named images: the system knows a fixed set of symbol names; any other
// name has no image. The application icon is the process's own (named by its identity).

#include <set>
#include <string>

#include "platform/image.h"

namespace tuckly::sim {

// The symbol names the simulated system has images for.
const std::set<std::string>& knownSymbolNames();

class SimImages final : public Images {
  public:
    // ownIdentity: the bundle identifier, or the executable path when there is none.
    explicit SimImages(std::string ownIdentity) : ownIdentity_(std::move(ownIdentity)) {}

    std::optional<Image> systemSymbol(const std::string& name,
                                      const std::string& accessibilityDescription) override;
    Image applicationIcon() override;

  private:
    std::string ownIdentity_;
};

}  // namespace tuckly::sim
