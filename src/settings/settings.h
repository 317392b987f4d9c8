#pragma once

// The persistent settings: every key the app keeps in its user defaults domain, the per-app
// mode table with its read and write rules, the registered defaults, the migration of the older
// hidden list and the launch-at-login switch. One instance per process (Settings::shared).
//
// Scalar keys are read and written directly on defaults() by their users; whoever writes a
// scalar that affects hiding posts kSettingsDidChange itself.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menubar/item_model.h"
#include "settings/first_seen.h"
#include "settings/shortcut.h"

namespace tuckly {

struct Platform;
class UserDefaults;
class NotificationCenter;
class LoginItems;
class SystemLog;

// Posted on the notification center, with the Settings instance as object, whenever a setting
// that affects hiding changes.
inline constexpr const char* kSettingsDidChange = "TucklySettingsDidChange";
// Posted, with the Settings instance as object, when a global shortcut was set or cleared.
// Shortcuts do not affect hiding, so they leave kSettingsDidChange alone.
inline constexpr const char* kShortcutsDidChange = "TucklyShortcutsDidChange";

namespace settings_key {
inline constexpr const char* kItemModes = "itemModes";
inline constexpr const char* kHiddenBundleIDs = "hiddenBundleIDs";  // older form, migrated away
inline constexpr const char* kAutoHideSeconds = "autoHideSeconds";
inline constexpr const char* kHideOnLaunch = "hideOnLaunch";
inline constexpr const char* kDidShowWelcome = "didShowWelcome";
inline constexpr const char* kToggleMovedRight = "toggleMovedRight";
inline constexpr const char* kShortcuts = "shortcuts";
inline constexpr const char* kNewAppMode = "newAppMode";
inline constexpr const char* kAppsFirstSeen = "appsFirstSeen";
inline constexpr const char* kTogglePosition = "NSStatusItem Preferred Position Tuckly.toggle";
}  // namespace settings_key

inline constexpr int kDefaultAutoHideSeconds = 10;
inline constexpr bool kDefaultHideOnLaunch = true;
inline constexpr ItemMode kDefaultNewAppMode = ItemMode::shown;

// App key -> mode. An app with no entry is shown.
using ModeTable = std::map<std::string, ItemMode>;

class Settings {
  public:
    inline static const std::string kLaunchAtLoginFailurePrefix = "Launch at login change failed: ";
    // Logged, once for each change of what is dropped, before the entries of the stored mode
    // table that are dropped on reading (a value that is not a mode), each "key (why)".
    inline static const std::string kIgnoredModesPrefix =
        "Tuckly: ignored stored modes that are not understood: ";

    // The one instance of this process, created on first use over the standard user defaults.
    static std::shared_ptr<Settings> shared(Platform& platform);

    // Registers the defaults, then folds in the older hidden list.
    static std::shared_ptr<Settings> create(UserDefaults& defaults,
                                            NotificationCenter& notifications,
                                            LoginItems& loginItems, SystemLog& log);

    UserDefaults& defaults() { return defaults_; }

    // Read afresh from the store on every call. A table that is not a dictionary reads as
    // empty; an entry whose value is not a mode's raw string is dropped alone (and logged), so
    // the others survive the next write.
    ModeTable modes();
    // Stores only the toggled and always entries (replacing the whole table) and posts
    // kSettingsDidChange once.
    void setModes(const ModeTable& modes);

    // The global shortcuts, read afresh. An entry that is not understood reads as not set and
    // costs the others nothing.
    ShortcutTable shortcuts();
    // Sets (or, with none, clears) one shortcut, keeps the others, and posts
    // kShortcutsDidChange.
    void setShortcut(ShortcutAction action, std::optional<Shortcut> shortcut);

    // What an app seen for the first time gets: shown or toggled. Anything else stored reads as
    // the default.
    ItemMode newAppMode();
    void setNewAppMode(ItemMode mode);
    // When each app was first seen (calendar seconds since 2001), bounded (first_seen.h).
    FirstSeenTable appsFirstSeen();
    // Records the apps of a scan that were never seen before at date and gives each of them the
    // new-app mode when it has none stored. Posts kSettingsDidChange when a mode was stored.
    // Returns the keys seen for the first time.
    std::vector<std::string> noteAppsSeen(const std::vector<std::string>& keys, double date);

    // Registers or unregisters the login item; a failure is logged, never shown. Posts
    // kSettingsDidChange in every case.
    void setLaunchAtLogin(bool enabled);
    // The switch reads on exactly when the login item's status is enabled.
    bool isLaunchAtLoginEnabled();

    // Merges "hiddenBundleIDs" into the table as always-hidden entries and removes the older
    // key. Runs at creation; posts nothing.
    void migrateHiddenList();

  private:
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

  public:
    Settings(ConstructionKey, UserDefaults& defaults, NotificationCenter& notifications,
             LoginItems& loginItems, SystemLog& log);

  private:
    void postDidChange();
    void storeFirstSeen(const FirstSeenTable& table);

    UserDefaults& defaults_;
    NotificationCenter& notifications_;
    LoginItems& loginItems_;
    SystemLog& log_;
    std::string reportedDrops_;  // the dropped entries last logged
};

}  // namespace tuckly
