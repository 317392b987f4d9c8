#pragma once

namespace tuckly {

// A registration (key-value observation, notification observer, event monitor). Destroying
// the token ends it.
class ObservationToken {
  public:
    virtual ~ObservationToken() = default;
};

}  // namespace tuckly
