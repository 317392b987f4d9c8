#pragma once

// SystemLog over NSLog.

#include "platform/system_log.h"

namespace tuckly::mac {

class MacSystemLog final : public SystemLog {
  public:
    void log(const std::string& message) override;
};

}  // namespace tuckly::mac
