#pragma once

// NSNotificationCenter defaultCenter of one process. Delivery is synchronous, on the posting
// thread, to the observers registered when the post began; an observer removed during a post
// (by itself or by another observer) is not called after its removal.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/notification_center.h"

namespace tuckly::sim {

class SimNotificationCenter final : public NotificationCenter {
  public:
    SimNotificationCenter();

    std::unique_ptr<ObservationToken> addObserver(
        const std::string& name, std::function<void(const void* object)> handler) override;
    void post(const std::string& name, const void* object) override;

    struct Registry;

  private:
    std::shared_ptr<Registry> registry_;
};

}  // namespace tuckly::sim
