/*
 * Reads and writes the settings in the user defaults and announces changes. create registers the
 * defaults and migrates the older list before it hands out the instance. The tables are not
 * cached: each is read from the store, changed and written back whole. noteAppsSeen ties them
 * together, recording new apps, giving them the new-app mode and bounding the record. Most setters
 * post through postDidChange; setShortcut posts its own notification, and the migration posts
 * nothing.
 */
#include "settings/settings.h"

#include <set>

#include "platform/platform.h"

namespace tuckly {

namespace {

// With a shown and b toggled, the result holds only b, or both when keepShown is true.
PropertyDictionary toStoredTable(const ModeTable& modes, bool keepShown) {
    PropertyDictionary stored;
    for (const auto& [key, mode] : modes) {
        if (mode == ItemMode::shown && !keepShown)
            continue;
        stored.emplace(key, rawValue(mode));
    }
    return stored;
}

}  // namespace

std::shared_ptr<Settings> Settings::shared(Platform& platform) {
    return platform.shared.get<Settings>([&platform] {
        return create(platform.userDefaults, platform.notificationCenter, platform.loginItems,
                      platform.log);
    });
}

std::shared_ptr<Settings> Settings::create(UserDefaults& defaults,
                                           NotificationCenter& notifications,
                                           LoginItems& loginItems, SystemLog& log) {
    auto settings =
        std::make_shared<Settings>(ConstructionKey{}, defaults, notifications, loginItems, log);
    defaults.registerDefaults({
        {settings_key::kAutoHideSeconds, PropertyValue(kDefaultAutoHideSeconds)},
        {settings_key::kHideOnLaunch, PropertyValue(kDefaultHideOnLaunch)},
    });
    settings->migrateHiddenList();
    return settings;
}

Settings::Settings(ConstructionKey, UserDefaults& defaults, NotificationCenter& notifications,
                   LoginItems& loginItems, SystemLog& log)
    : defaults_(defaults), notifications_(notifications), loginItems_(loginItems), log_(log) {}

ModeTable Settings::modes() {
    const auto stored = defaults_.dictionaryForKey(settings_key::kItemModes);
    if (!stored)
        return {};
    // Entry by entry: a malformed entry must not cost the others, which the next write of the
    // table would otherwise lose for good.
    ModeTable table;
    std::string dropped;
    for (const auto& [key, value] : *stored) {
        const std::string* raw = value.get<std::string>();
        // raw is null when the value is not a string. If "blue" is no mode, an entry x holding
        // "blue" and an entry y holding a number are reported as: x ("blue"), y (not a string).
        if (auto mode = raw ? itemModeFromRaw(*raw) : std::nullopt)
            table.emplace(key, *mode);
        else
            dropped += (dropped.empty() ? "" : ", ") + key +
                       (raw ? " (\"" + *raw + "\")" : " (not a string)");
    }
    // Every read of the table comes through here, so the same drops are logged once only. When the
    // table is clean again the memory is emptied, and a later recurrence is logged anew.
    if (dropped != reportedDrops_) {
        if (!dropped.empty())
            log_.log(kIgnoredModesPrefix + dropped);
        reportedDrops_ = dropped;
    }
    return table;
}

void Settings::setModes(const ModeTable& modes) {
    // Absence already means shown, so only the other modes are stored.
    defaults_.setObject(toStoredTable(modes, /*keepShown=*/false), settings_key::kItemModes);
    postDidChange();
}

void Settings::migrateHiddenList() {
    const auto hidden = defaults_.stringArrayForKey(settings_key::kHiddenBundleIDs);
    if (!hidden)
        return;
    ModeTable table = modes();
    // A mode already in the table wins over the list: a list of a and b with a stored as toggled
    // gives a toggled and b always. An identifier listed twice changes nothing.
    for (const auto& identifier : *hidden)
        table.try_emplace(identifier, ItemMode::always);
    // The table is written before the list is removed, so ending in between loses nothing and the
    // merge simply runs again. Shown entries must be kept for that case: without its entry, a
    // listed app the table has as shown would become always hidden on the second run.
    defaults_.setObject(toStoredTable(table, /*keepShown=*/true), settings_key::kItemModes);
    defaults_.removeObject(settings_key::kHiddenBundleIDs);
}

ShortcutTable Settings::shortcuts() {
    const auto stored = defaults_.objectForKey(settings_key::kShortcuts);
    return stored ? shortcutsFromStored(*stored) : ShortcutTable{};
}

void Settings::setShortcut(ShortcutAction action, std::optional<Shortcut> shortcut) {
    // Starts from the stored table, since the write below replaces all shortcuts at once.
    ShortcutTable table = shortcuts();
    if (shortcut)
        table.insert_or_assign(action, *shortcut);
    else
        table.erase(action);
    defaults_.setObject(storedShortcuts(table), settings_key::kShortcuts);
    notifications_.post(kShortcutsDidChange, this);
}

ItemMode Settings::newAppMode() {
    const auto stored = defaults_.objectForKey(settings_key::kNewAppMode);
    // A missing key, a value that is not a string and an unknown string all leave mode empty. An
    // empty optional equals neither mode tested below, so the default is returned.
    const std::string* raw = stored ? stored->get<std::string>() : nullptr;
    const auto mode = raw ? itemModeFromRaw(*raw) : std::nullopt;
    // "Always hidden" is no choice for an app nobody has looked at yet.
    if (mode == ItemMode::shown || mode == ItemMode::toggled)
        return *mode;
    return kDefaultNewAppMode;
}

void Settings::setNewAppMode(ItemMode mode) {
    defaults_.setObject(rawValue(mode), settings_key::kNewAppMode);
    postDidChange();
}

FirstSeenTable Settings::appsFirstSeen() {
    const auto stored = defaults_.objectForKey(settings_key::kAppsFirstSeen);
    return stored ? firstSeenFromStored(*stored) : FirstSeenTable{};
}

std::vector<std::string> Settings::noteAppsSeen(const std::vector<std::string>& keys, double date) {
    FirstSeenTable seen = appsFirstSeen();
    std::vector<std::string> firstTime;
    for (const std::string& key : keys) {
        // Also catches a key that occurs twice in keys, since the first occurrence has already
        // been added to seen.
        if (seen.contains(key))
            continue;
        seen.emplace(key, date);
        firstTime.push_back(key);
    }
    // A scan without new apps ends here, with no write and no notification.
    if (firstTime.empty())
        return firstTime;

    ModeTable table = modes();
    const ItemMode mode = newAppMode();
    bool storedMode = false;
    for (const std::string& key : firstTime) {
        // A mode stored before the app was ever seen (an older install, an import) is the
        // user's and stays.
        if (mode != ItemMode::shown && table.try_emplace(key, mode).second)
            storedMode = true;
    }
    // Built after the loop above, so that the modes just given to new apps count too when the
    // record is cut.
    std::set<std::string> keysWithMode;
    for (const auto& [key, entry] : table)
        keysWithMode.insert(key);
    // Stored before setModes posts its notification, so an observer that reads the first-seen
    // table in response already finds the new apps.
    storeFirstSeen(boundedFirstSeen(std::move(seen), keysWithMode, date));
    if (storedMode)
        setModes(table);
    return firstTime;
}

void Settings::storeFirstSeen(const FirstSeenTable& table) {
    defaults_.setObject(storedFirstSeen(table), settings_key::kAppsFirstSeen);
}

void Settings::setLaunchAtLogin(bool enabled) {
    const auto error = enabled ? loginItems_.registerApp() : loginItems_.unregisterApp();
    // A failure does not end the call: observers are still notified and must read the status, not
    // assume the requested value took effect.
    if (error)
        log_.log(kLaunchAtLoginFailurePrefix + error->localizedDescription);
    postDidChange();
}

bool Settings::isLaunchAtLoginEnabled() {
    return loginItems_.status() == LoginItemStatus::enabled;
}

void Settings::postDidChange() {
    notifications_.post(kSettingsDidChange, this);
}

}  // namespace tuckly
