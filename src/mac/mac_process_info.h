#pragma once

// ProcessInfo over NSProcessInfo.

#include "platform/process_info.h"

namespace tuckly::mac {

class MacProcessInfo final : public ProcessInfo {
  public:
    pid_t processIdentifier() const override;
};

}  // namespace tuckly::mac
