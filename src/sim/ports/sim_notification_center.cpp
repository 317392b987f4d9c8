#include "sim/ports/sim_notification_center.h"

#include <atomic>
#include <map>

namespace tuckly::sim {

struct SimNotificationCenter::Registry {
    struct Observer {
        std::string name;
        std::function<void(const void*)> handler;
        std::atomic<bool> active{true};
    };
    std::mutex mutex;
    std::map<std::uint64_t, std::shared_ptr<Observer>> observers;  // registration order
    std::uint64_t nextId = 1;
};

namespace {

class NotificationObservation final : public ObservationToken {
  public:
    NotificationObservation(std::weak_ptr<SimNotificationCenter::Registry> registry,
                            std::uint64_t id,
                            std::shared_ptr<SimNotificationCenter::Registry::Observer> observer)
        : registry_(std::move(registry)), id_(id), observer_(std::move(observer)) {}
    ~NotificationObservation() override {
        observer_->active.store(false);
        if (auto registry = registry_.lock()) {
            std::lock_guard lock(registry->mutex);
            registry->observers.erase(id_);
        }
    }

  private:
    std::weak_ptr<SimNotificationCenter::Registry> registry_;
    std::uint64_t id_;
    std::shared_ptr<SimNotificationCenter::Registry::Observer> observer_;
};

}  // namespace

SimNotificationCenter::SimNotificationCenter() : registry_(std::make_shared<Registry>()) {}

std::unique_ptr<ObservationToken> SimNotificationCenter::addObserver(
    const std::string& name, std::function<void(const void* object)> handler) {
    auto observer = std::make_shared<Registry::Observer>();
    observer->name = name;
    observer->handler = std::move(handler);
    std::lock_guard lock(registry_->mutex);
    const std::uint64_t id = registry_->nextId++;
    registry_->observers.emplace(id, observer);
    return std::make_unique<NotificationObservation>(registry_, id, observer);
}

void SimNotificationCenter::post(const std::string& name, const void* object) {
    std::vector<std::shared_ptr<Registry::Observer>> receivers;
    {
        std::lock_guard lock(registry_->mutex);
        for (const auto& [id, observer] : registry_->observers) {
            if (observer->name == name)
                receivers.push_back(observer);
        }
    }
    for (const auto& observer : receivers) {
        if (observer->active.load())
            observer->handler(object);
    }
}

}  // namespace tuckly::sim
