#pragma once

// Carbon's hot keys for one simulated process, over the system's HotKeyRegistry. Handlers run on
// the process's main queue, so they die with it; the hot keys the process left registered end
// with this port.

#include <sys/types.h>

#include "platform/hot_keys.h"
#include "sim/keyboard/hot_key_registry.h"
#include "sim/runloop/process_dispatch.h"

namespace tuckly::sim {

class SimHotKeys final : public HotKeys {
  public:
    SimHotKeys(HotKeyRegistry& registry, ProcessDispatch& dispatch, pid_t pid)
        : registry_(registry), dispatch_(dispatch), pid_(pid) {}
    ~SimHotKeys() override;
    SimHotKeys(const SimHotKeys&) = delete;
    SimHotKeys& operator=(const SimHotKeys&) = delete;

    HotKeyRegistration registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                      std::function<void()> onPressed) override;
    void unregisterHotKey(const HotKeyRef& hotKey) override;

  private:
    HotKeyRegistry& registry_;
    ProcessDispatch& dispatch_;
    pid_t pid_;
};

}  // namespace tuckly::sim
