#include "sim/keyboard/sim_hot_keys.h"

namespace tuckly::sim {

namespace {

class SimHotKey final : public HotKey {
  public:
    explicit SimHotKey(std::uint64_t registrationId) : id(registrationId) {}
    const std::uint64_t id;
};

}  // namespace

SimHotKeys::~SimHotKeys() {
    registry_.removeAllOf(pid_);
}

HotKeyRegistration SimHotKeys::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                              std::function<void()> onPressed) {
    if (!onPressed)
        return {nullptr, hot_key_status::invalid};
    const auto [id, status] = registry_.add(HotKeyRegistry::Registration{
        .owner = pid_,
        .combo = {keyCode, modifiers},
        .handler = std::move(onPressed),
        .mainQueue = [&dispatch =
                          dispatch_](Task task) { dispatch.postMonitorCallback(std::move(task)); },
    });
    if (status != hot_key_status::noErr)
        return {nullptr, status};
    return {std::make_shared<SimHotKey>(id), status};
}

void SimHotKeys::unregisterHotKey(const HotKeyRef& hotKey) {
    if (const auto* own = dynamic_cast<const SimHotKey*>(hotKey.get()))
        registry_.remove(own->id);
}

}  // namespace tuckly::sim
