#include "menubar/item_model.h"

#include <cmath>

#include "platform/localization.h"
#include "platform/workspace.h"

namespace tuckly {

std::optional<ItemMode> itemModeFromRaw(std::string_view raw) {
    if (raw == "shown")
        return ItemMode::shown;
    if (raw == "toggled")
        return ItemMode::toggled;
    if (raw == "always")
        return ItemMode::always;
    return std::nullopt;
}

std::string rawValue(ItemMode mode) {
    switch (mode) {
        case ItemMode::shown:
            return "shown";
        case ItemMode::toggled:
            return "toggled";
        case ItemMode::always:
            return "always";
    }
    return "shown";
}

const std::vector<ItemMode>& allItemModes() {
    static const std::vector<ItemMode> modes{ItemMode::shown, ItemMode::toggled, ItemMode::always};
    return modes;
}

std::string SystemItem::appKey() const {
    return std::string(app_key::kSystemItemPrefix) + key;
}

const std::vector<SystemItem>& systemItemCatalogue() {
    static const std::vector<SystemItem> catalogue{
        {"wifi", 6, "wifi", "Wi-Fi", "wifi", "WiFi"},
        {"bluetooth", 1, "bluetooth", "Bluetooth", "wave.3.right", "Bluetooth"},
        {"battery", 0, "battery", "Battery", "battery.100", "Battery"},
        {"volume", 5, "sound", "Sound", "speaker.wave.2", "Sound"},
        {"displays", 3, "display", "Display", "display", "Display"},
        {"keyboard", 4, "keyboard-brightness", "Keyboard Brightness", "light.max",
         "KeyboardBrightness"},
        {"mirroring", 7, "screen-mirroring", "Screen Mirroring", "rectangle.on.rectangle",
         "ScreenMirroring"},
    };
    return catalogue;
}

std::vector<SystemItem> systemItems(Localization& localization) {
    std::vector<SystemItem> items = systemItemCatalogue();
    for (auto& item : items)
        item.title = localization.localizedString(item.title);
    return items;
}

namespace app_key {

bool isProcessKey(std::string_view key) {
    return key.starts_with(kProcessPrefix);
}
bool isSystemItemKey(std::string_view key) {
    return key.starts_with(kSystemItemPrefix);
}

std::string lastPathComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos || path.size() == 1)
        return std::string(path);
    return std::string(path.substr(slash + 1));
}

std::string forApplication(const RunningApplication& app) {
    if (app.bundleIdentifier)
        return *app.bundleIdentifier;
    if (app.executablePath) {
        return std::string(kProcessPrefix) + lastPathComponent(*app.executablePath);
    }
    return std::string(kProcessPrefix) + std::to_string(app.pid);
}

std::string displayName(const RunningApplication& app) {
    if (!app.localizedName)
        return forApplication(app);
    // U+202A-U+202E (embeddings and overrides) and U+2066-U+2069 (isolates), as UTF-8.
    const auto reordersText = [](std::string_view rest) {
        if (rest.size() < 3 || rest[0] != '\xE2')
            return false;
        const auto third = static_cast<unsigned char>(rest[2]);
        return (rest[1] == '\x80' && third >= 0xAA && third <= 0xAE) ||
               (rest[1] == '\x81' && third >= 0xA6 && third <= 0xA9);
    };
    const std::string_view name = *app.localizedName;
    std::string shown;
    shown.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (reordersText(name.substr(i))) {
            i += 2;
            continue;
        }
        shown += name[i];
    }
    return shown.empty() ? forApplication(app) : shown;
}

}  // namespace app_key

std::optional<SystemItem> systemItemForIdentifier(std::string_view identifier) {
    for (const auto& item : systemItemCatalogue()) {
        if (item.accessibilityIdentifier() == identifier)
            return item;
    }
    return std::nullopt;
}

std::set<int> systemItemCodes(const std::set<std::string>& keys) {
    std::set<int> codes;
    for (const auto& item : systemItemCatalogue()) {
        if (keys.contains(item.appKey()))
            codes.insert(item.rawValue);
    }
    return codes;
}

std::set<std::string> duplicatedKeys(const std::vector<BarApp>& apps) {
    std::set<std::string> seen;
    std::set<std::string> duplicated;
    for (const BarApp& app : apps) {
        if (!seen.insert(app.bundleID).second)
            duplicated.insert(app.bundleID);
    }
    return duplicated;
}

std::vector<BarApp> firstOfEachKey(std::vector<BarApp> apps) {
    std::set<std::string> seen;
    std::erase_if(apps, [&seen](const BarApp& app) { return !seen.insert(app.bundleID).second; });
    return apps;
}

bool isFiniteFrame(const Rect& frame) {
    return std::isfinite(frame.x) && std::isfinite(frame.y) && std::isfinite(frame.width) &&
           std::isfinite(frame.height);
}

// Frames come from other processes: one that is not finite, or has a negative size, is not
// on the bar, so every ordering by position only ever sees real numbers.
bool isOnMenuBar(const Rect& frame) {
    return isFiniteFrame(frame) && frame.minY() >= -1 && frame.minY() < 40 && frame.width > 0 &&
           frame.height >= 0;
}

}  // namespace tuckly
