#pragma once

// The system status bar: status items, their buttons and the menus they show.

#include "platform/status_bar.h"

namespace tuckly::mac {

class MacStatusBar final : public StatusBar {
  public:
    std::unique_ptr<StatusItem> statusItemWithLength(double length) override;
};

}  // namespace tuckly::mac
