#pragma once

// The window server's window list through CGWindowListCopyWindowInfo.

#include "platform/window_list.h"

namespace tuckly::mac {

class MacWindowList final : public WindowList {
  public:
    std::optional<PropertyValue> copyWindowInfo(std::uint32_t options,
                                                std::uint32_t relativeToWindow) override;
};

}  // namespace tuckly::mac
