#pragma once

// The global shortcuts as the system holds them: every stored shortcut registered as a hot key,
// the ones the system refused (taken by the system or another app) remembered with its answer,
// and tried again whenever the shortcuts change, at launch and when Settings appears, so that
// a shortcut works once its key is free. One instance per process (GlobalShortcuts::shared),
// so that the Settings view can say which shortcut is refused without knowing the controller.
//
// Main thread only. Hot-key handlers hold this object weakly.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/hot_keys.h"
#include "platform/observation.h"
#include "settings/shortcut.h"

namespace tuckly {

struct Platform;
class Settings;
class NotificationCenter;

class GlobalShortcuts : public std::enable_shared_from_this<GlobalShortcuts> {
  public:
    static std::shared_ptr<GlobalShortcuts> shared(Platform& platform);
    static std::shared_ptr<GlobalShortcuts> create(HotKeys& hotKeys, NotificationCenter& center,
                                                   std::shared_ptr<Settings> settings);
    ~GlobalShortcuts();

    // Registers the stored shortcuts and follows their changes from now on; a press runs
    // onPressed with its action.
    void start(std::function<void(ShortcutAction)> onPressed);
    // Unregisters every hot key and stops following changes (quit, uninstall).
    void stop();
    // Brings the registrations in line with the stored shortcuts: a changed or cleared one is
    // unregistered first, then every stored one not held is asked for, the refused ones again.
    void sync();
    // While a recorder records, the keys a person presses must reach it, also the ones a
    // shortcut already holds: every hot key is let go until recording ends. What the system
    // refused stays known meanwhile.
    void setSuspended(bool suspended);

    // The system's answer for a stored shortcut it refused at the last sync; none when it is
    // registered or not set.
    std::optional<std::int32_t> refusal(ShortcutAction action) const;
    bool isRegistered(ShortcutAction action) const { return held_.contains(action); }

  private:
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

  public:
    GlobalShortcuts(ConstructionKey, HotKeys& hotKeys, NotificationCenter& center,
                    std::shared_ptr<Settings> settings);

  private:
    struct Held {
        Shortcut shortcut;
        HotKeyRef hotKey;
    };

    void release(ShortcutAction action);

    HotKeys& hotKeys_;
    NotificationCenter& center_;
    std::shared_ptr<Settings> settings_;
    std::function<void(ShortcutAction)> onPressed_;
    std::unique_ptr<ObservationToken> observation_;
    std::map<ShortcutAction, Held> held_;
    std::map<ShortcutAction, std::int32_t> refused_;
    bool started_ = false;
    bool suspended_ = false;
};

}  // namespace tuckly
