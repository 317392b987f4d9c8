/*
 * Keeps the system's hot keys in step with the stored shortcuts. start, a change notification and
 * setSuspended all lead to sync, which compares the stored table with held_, releases what no
 * longer matches and registers what is missing; the outcome of each request lands in held_ or
 * refused_. Before start and after stop, sync does nothing.
 */
#include "settings/global_shortcuts.h"

#include "platform/cancelable_task.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace tuckly {

std::shared_ptr<GlobalShortcuts> GlobalShortcuts::shared(Platform& platform) {
    // Fetched first: the shared instances' lock is held while an instance is made.
    std::shared_ptr<Settings> settings = Settings::shared(platform);
    return platform.shared.get<GlobalShortcuts>([&platform, &settings] {
        return create(platform.hotKeys, platform.notificationCenter, std::move(settings));
    });
}

std::shared_ptr<GlobalShortcuts> GlobalShortcuts::create(HotKeys& hotKeys,
                                                         NotificationCenter& center,
                                                         std::shared_ptr<Settings> settings) {
    return std::make_shared<GlobalShortcuts>(ConstructionKey{}, hotKeys, center,
                                             std::move(settings));
}

GlobalShortcuts::GlobalShortcuts(ConstructionKey, HotKeys& hotKeys, NotificationCenter& center,
                                 std::shared_ptr<Settings> settings)
    : hotKeys_(hotKeys), center_(center), settings_(std::move(settings)) {}

// Also right after an explicit stop(): held_ is then empty, so nothing is unregistered twice.
// hotKeys_ is a reference and must outlive this object.
GlobalShortcuts::~GlobalShortcuts() {
    stop();
}

void GlobalShortcuts::start(std::function<void(ShortcutAction)> onPressed) {
    onPressed_ = std::move(onPressed);
    started_ = true;
    // shared_from_this needs an owning shared_ptr, which does not exist yet during construction,
    // so observing begins here and not in the constructor.
    observation_ = center_.addObserver(
        kShortcutsDidChange,
        weakly(shared_from_this(), [](GlobalShortcuts& self, const void*) { self.sync(); }));
    sync();
}

void GlobalShortcuts::stop() {
    started_ = false;
    observation_.reset();
    // release erases the entry, so each round takes a fresh begin() instead of advancing an
    // iterator that is no longer valid.
    while (!held_.empty())
        release(held_.begin()->first);
    refused_.clear();
}

void GlobalShortcuts::sync() {
    if (!started_)
        return;
    if (suspended_) {
        while (!held_.empty())
            release(held_.begin()->first);
        return;
    }
    const ShortcutTable stored = settings_->shortcuts();
    // Release first: two shortcuts that swap keys must find them free.
    for (ShortcutAction action : kShortcutActions) {
        const auto held = held_.find(action);
        const auto wanted = stored.find(action);
        if (held != held_.end() &&
            (wanted == stored.end() || wanted->second != held->second.shortcut))
            release(action);
    }
    // Old answers go before the new requests, so a shortcut cleared since the last sync leaves no
    // refusal behind.
    refused_.clear();
    for (const auto& [action, shortcut] : stored) {
        if (held_.contains(action))
            continue;
        HotKeyRegistration registration = hotKeys_.registerHotKey(
            shortcut.keyCode, carbonModifiers(shortcut.modifiers),
            weakly(shared_from_this(), [pressed = action](GlobalShortcuts& self) {
                if (self.onPressed_)
                    self.onPressed_(pressed);
            }));
        // A noErr that comes without a hot key also counts as refused, so callers of refusal()
        // must test whether it holds a value, not which number it is.
        if (registration.status == hot_key_status::noErr && registration.hotKey)
            held_.emplace(action, Held{shortcut, std::move(registration.hotKey)});
        else
            refused_.emplace(action, registration.status);
    }
}

void GlobalShortcuts::setSuspended(bool suspended) {
    if (suspended_ == suspended)
        return;
    // Kept even before start: sync returns early then, and the sync at the end of start still
    // finds the flag.
    suspended_ = suspended;
    sync();
}

std::optional<std::int32_t> GlobalShortcuts::refusal(ShortcutAction action) const {
    const auto refused = refused_.find(action);
    if (refused == refused_.end())
        return std::nullopt;
    return refused->second;
}

void GlobalShortcuts::release(ShortcutAction action) {
    const auto held = held_.find(action);
    if (held == held_.end())
        return;
    // The reference lives in the map entry, so it is unregistered before the entry is erased.
    hotKeys_.unregisterHotKey(held->second.hotKey);
    held_.erase(held);
}

}  // namespace tuckly
