#include "mac/mac_hot_keys.h"

#import <Carbon/Carbon.h>

namespace tuckly::mac {

namespace {

constexpr OSType kSignature = 0x54636B6C;  // 'Tckl'

class MacHotKey final : public HotKey {
  public:
    MacHotKey(EventHotKeyRef ref, std::uint32_t hotKeyId) : ref_(ref), id_(hotKeyId) {}

    std::uint32_t id() const { return id_; }
    // UnregisterEventHotKey once.
    void unregister() {
        if (!ref_)
            return;
        UnregisterEventHotKey(ref_);
        ref_ = nullptr;
    }

  private:
    EventHotKeyRef ref_;
    std::uint32_t id_;
};

// The application target calls this on the main thread for every hot key it holds.
OSStatus hotKeyPressed(EventHandlerCallRef, EventRef event, void* userData) {
    EventHotKeyID hotKeyId{};
    if (!event || GetEventParameter(event, kEventParamDirectObject, typeEventHotKeyID, nullptr,
                                    sizeof(hotKeyId), nullptr, &hotKeyId) != noErr)
        return noErr;
    if (hotKeyId.signature == kSignature)
        static_cast<MacHotKeys*>(userData)->pressed(hotKeyId.id);
    return noErr;
}

}  // namespace

MacHotKeys::~MacHotKeys() {
    if (eventHandler_)
        RemoveEventHandler(eventHandler_);
}

HotKeyRegistration MacHotKeys::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                              std::function<void()> onPressed) {
    if (!eventHandler_) {
        const EventTypeSpec pressedSpec{kEventClassKeyboard, kEventHotKeyPressed};
        InstallEventHandler(GetApplicationEventTarget(), NewEventHandlerUPP(hotKeyPressed), 1,
                            &pressedSpec, this, &eventHandler_);
    }
    const std::uint32_t hotKeyId = nextId_++;
    EventHotKeyRef ref = nullptr;
    const OSStatus status =
        RegisterEventHotKey(keyCode, modifiers, EventHotKeyID{kSignature, hotKeyId},
                            GetApplicationEventTarget(), 0, &ref);
    if (status != noErr || !ref)
        return {nullptr, status != noErr ? status : hot_key_status::invalid};
    handlers_[hotKeyId] = std::move(onPressed);
    return {std::make_shared<MacHotKey>(ref, hotKeyId), hot_key_status::noErr};
}

void MacHotKeys::unregisterHotKey(const HotKeyRef& hotKey) {
    if (auto* own = dynamic_cast<MacHotKey*>(hotKey.get())) {
        own->unregister();
        handlers_.erase(own->id());
    }
}

void MacHotKeys::pressed(std::uint32_t hotKeyId) {
    const auto handler = handlers_.find(hotKeyId);
    if (handler == handlers_.end())
        return;
    // A copy: the handler may unregister its own hot key.
    const std::function<void()> run = handler->second;
    run();
}

}  // namespace tuckly::mac
