#include "menubar/item_model.h"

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

bool isOnMenuBar(const Rect& frame) {
    return frame.minY() >= -1 && frame.minY() < 40 && frame.width > 0;
}

}  // namespace tuckly
