#pragma once

// Carbon's global hot keys: RegisterEventHotKey / UnregisterEventHotKey on the application's
// event target, with one kEventHotKeyPressed handler for all of them.

#include <cstdint>
#include <map>

#include "platform/hot_keys.h"

struct OpaqueEventHandlerRef;  // Carbon's EventHandlerRef

namespace tuckly::mac {

class MacHotKeys final : public HotKeys {
  public:
    MacHotKeys() = default;
    ~MacHotKeys() override;
    MacHotKeys(const MacHotKeys&) = delete;
    MacHotKeys& operator=(const MacHotKeys&) = delete;

    HotKeyRegistration registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                      std::function<void()> onPressed) override;
    void unregisterHotKey(const HotKeyRef& hotKey) override;

    // The handler's way in: the hot key with this id was pressed.
    void pressed(std::uint32_t hotKeyId);

  private:
    // The installed event handler, made on first registration.
    OpaqueEventHandlerRef* eventHandler_ = nullptr;
    std::map<std::uint32_t, std::function<void()>> handlers_;  // by hot key id
    std::uint32_t nextId_ = 1;
};

}  // namespace tuckly::mac
