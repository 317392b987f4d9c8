#include "sim/desktop_config.h"

#include <algorithm>

namespace tuckly::sim {

namespace {

AppConfig app(pid_t pid, std::optional<std::string> bundleID, std::string name,
              std::optional<std::string> executable, std::vector<double> itemWidths,
              ActivationPolicy policy = ActivationPolicy::accessory) {
    AppConfig config;
    config.pid = pid;
    config.bundleID = std::move(bundleID);
    config.name = std::move(name);
    config.executable = std::move(executable);
    config.policy = policy;
    for (double width : itemWidths)
        config.items.push_back(StatusItemConfig{width, std::nullopt});
    return config;
}

std::string inApplications(const std::string& name) {
    return "/Applications/" + name + ".app/Contents/MacOS/" + name;
}

}  // namespace

DesktopConfig DesktopConfig::builtIn() {
    DesktopConfig config;
    // A 14-inch laptop display: 1512 x 982 points at scale 2.
    config.screens.push_back(ScreenConfig{ScreenRect{0, 0, 1512, 982}, 2, 24});

    // The system's menu-bar agent owns the clock and the system items.
    config.apps.push_back(
        app(310, "com.apple.MenuBarAgent", "MenuBarAgent",
            "/System/Library/CoreServices/MenuBarAgent.app/Contents/MacOS/MenuBarAgent", {}));
    config.apps.push_back(
        app(401, "com.driftbox.client", "Driftbox", inApplications("Driftbox"), {24}));
    config.apps.push_back(
        app(402, "app.pastel.clipboard", "Pastel", inApplications("Pastel"), {22}));
    // Two items: a graph and a figure.
    config.apps.push_back(
        app(403, "io.gaugebar.Gaugebar", "Gaugebar", inApplications("Gaugebar"), {38, 52}));
    config.apps.push_back(app(404, "net.tempo.timer", "Tempo", inApplications("Tempo"), {58}));
    // Installed in the user's own Applications folder: the restricted mode never keeps it.
    config.apps.push_back(app(405, "com.quietly.hours", "Quiet Hours",
                              "/Users/ann/Applications/Quiet Hours.app/Contents/MacOS/Quiet Hours",
                              {22}));
    // A bare executable: no bundle, no identifier; its key is "process:syncbeacon".
    config.apps.push_back(app(406, std::nullopt, "syncbeacon", "/usr/local/bin/syncbeacon", {20}));
    // An ordinary app with windows and no status item.
    config.apps.push_back(app(407, "com.inkwell.Inkwell", "Inkwell", inApplications("Inkwell"), {},
                              ActivationPolicy::regular));

    // Nearest the clock first; the Control Center values select the same items (bit 2 set).
    config.systemItems = {"wifi", "battery", "volume", "bluetooth"};
    config.controlCenter = {
        {"WiFi", PropertyValue(18)},           {"Battery", PropertyValue(18)},
        {"Sound", PropertyValue(18)},          {"Bluetooth", PropertyValue(18)},
        {"Display", PropertyValue(8)},         {"KeyboardBrightness", PropertyValue(8)},
        {"ScreenMirroring", PropertyValue(8)},
    };
    return config;
}

bool isLanguageName(const std::string& name) {
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const std::size_t codeEnd = std::min(name.find('-'), name.size());
    if (codeEnd < 2 || codeEnd > 3)
        return false;
    for (std::size_t i = 0; i < codeEnd; ++i) {
        if (!isLetter(name[i]))
            return false;
    }
    std::size_t partLength = 0;
    for (std::size_t i = codeEnd; i < name.size(); ++i) {
        if (name[i] == '-') {
            if (i != codeEnd && partLength == 0)
                return false;
            partLength = 0;
        } else if (isLetter(name[i]) || isDigit(name[i])) {
            if (++partLength > 8)
                return false;
        } else {
            return false;
        }
    }
    return codeEnd == name.size() || partLength > 0;
}

}  // namespace tuckly::sim
