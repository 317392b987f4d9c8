#pragma once

// The displays through NSScreen.

#include "platform/screens.h"

namespace tuckly::mac {

class MacScreens final : public Screens {
  public:
    std::vector<Screen> screens() override;
};

}  // namespace tuckly::mac
