#include "settings/settings.h"

#include "platform/platform.h"

namespace tuckly {

namespace {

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
        if (auto mode = raw ? itemModeFromRaw(*raw) : std::nullopt)
            table.emplace(key, *mode);
        else
            dropped += (dropped.empty() ? "" : ", ") + key +
                       (raw ? " (\"" + *raw + "\")" : " (not a string)");
    }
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
    for (const auto& identifier : *hidden)
        table.try_emplace(identifier, ItemMode::always);
    defaults_.setObject(toStoredTable(table, /*keepShown=*/true), settings_key::kItemModes);
    defaults_.removeObject(settings_key::kHiddenBundleIDs);
}

void Settings::setLaunchAtLogin(bool enabled) {
    const auto error = enabled ? loginItems_.registerApp() : loginItems_.unregisterApp();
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
