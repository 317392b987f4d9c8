#pragma once

// Alerts over NSAlert's runModal.

#include "platform/alert.h"

namespace tuckly::mac {

class MacAlerts final : public Alerts {
  public:
    int runModal(const AlertDescription& description) override;
};

}  // namespace tuckly::mac
