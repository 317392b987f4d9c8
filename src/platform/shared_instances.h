#pragma once

// The process-wide instances the app calls for once (the settings store, the scan queue):
// created on first use and kept until the platform goes away, without any global variable.

#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace tuckly {

class SharedInstances {
  public:
    // The instance of T, made by make() on first use. Safe from any thread.
    template <class T>
    std::shared_ptr<T> get(const std::function<std::shared_ptr<T>()>& make) {
        std::lock_guard lock(mutex_);
        auto& slot = instances_[std::type_index(typeid(T))];
        if (!slot)
            slot = make();
        return std::static_pointer_cast<T>(slot);
    }

  private:
    std::mutex mutex_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> instances_;
};

}  // namespace tuckly
