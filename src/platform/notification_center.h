#pragma once

// NSNotificationCenter defaultCenter: observers are called synchronously on the posting thread.

#include <functional>
#include <memory>
#include <string>

#include "platform/observation.h"

namespace tuckly {

class NotificationCenter {
  public:
    virtual ~NotificationCenter() = default;
    // Observes name from any object.
    virtual std::unique_ptr<ObservationToken> addObserver(
        const std::string& name, std::function<void(const void* object)> handler) = 0;
    virtual void post(const std::string& name, const void* object) = 0;
};

}  // namespace tuckly
