#pragma once

// The system's global hot keys (Carbon's RegisterEventHotKey / UnregisterEventHotKey): a key with
// modifiers that reaches this app whichever app is active, with no Accessibility permission.
// The handler runs on the main thread when the hot key is pressed.

#include <cstdint>
#include <functional>
#include <memory>

namespace tuckly {

// The EventHotKeyRef the system hands back: opaque to the core, owned by the backend. Dropping
// it does not unregister the hot key; only unregisterHotKey does, as with the system's.
class HotKey {
  public:
    virtual ~HotKey() = default;
};
using HotKeyRef = std::shared_ptr<HotKey>;

// The system's answers (OSStatus).
namespace hot_key_status {
inline constexpr std::int32_t noErr = 0;
// Another app (or the system) holds this key with these modifiers.
inline constexpr std::int32_t exists = -9878;   // eventHotKeyExistsErr
inline constexpr std::int32_t invalid = -9879;  // eventHotKeyInvalidErr
}  // namespace hot_key_status

struct HotKeyRegistration {
    HotKeyRef hotKey;  // null unless status is noErr
    std::int32_t status = hot_key_status::noErr;
};

class HotKeys {
  public:
    virtual ~HotKeys() = default;
    // RegisterEventHotKey on the application's event target. keyCode: a virtual key code;
    // modifiers: cmdKey, shiftKey, optionKey, controlKey bits.
    virtual HotKeyRegistration registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                              std::function<void()> onPressed) = 0;
    // UnregisterEventHotKey. The handler is not called again once this returns; a second call
    // does nothing.
    virtual void unregisterHotKey(const HotKeyRef& hotKey) = 0;
};

}  // namespace tuckly
