#pragma once

// NotificationCenter over NSNotificationCenter defaultCenter. Observers are block observers with
// no queue, so they run synchronously on the posting thread; the token removes its observer.

#include "platform/notification_center.h"

namespace tuckly::mac {

class MacNotificationCenter final : public NotificationCenter {
  public:
    std::unique_ptr<ObservationToken> addObserver(
        const std::string& name, std::function<void(const void* object)> handler) override;
    void post(const std::string& name, const void* object) override;
};

}  // namespace tuckly::mac
