#pragma once

// Windows over NSWindow windowWithContentViewController:. The view controller's view draws the
// hosted view model (the Settings or the Welcome page) with AppKit controls and redraws when the
// model announces a change; its viewDidAppear is the model's viewDidAppear.

#include "platform/windows.h"

namespace tuckly::mac {

class MacWindows final : public Windows {
  public:
    std::shared_ptr<Window> windowWithContentView(std::shared_ptr<HostedView> view) override;
};

}  // namespace tuckly::mac
