#pragma once

// A small simulated Mac for the sim's own tests: one 1000 x 700 screen with a 100-point clock,
// Wi-Fi and battery, the menu-bar agent and four apps: two in /Applications, one in the user's
// own Applications folder, one bare executable without a bundle identifier.

#include "sim/desktop_config.h"

namespace tuckly::sim::testing {

inline constexpr const char* kTucklyID = "com.quillmoor.tuckly";

inline AppConfig testApp(pid_t pid, std::optional<std::string> bundleID, std::string name,
                         std::optional<std::string> executable, std::vector<double> widths) {
    AppConfig app;
    app.pid = pid;
    app.bundleID = std::move(bundleID);
    app.name = std::move(name);
    app.executable = std::move(executable);
    for (double width : widths)
        app.items.push_back(StatusItemConfig{width, std::nullopt});
    return app;
}

inline DesktopConfig testDesktop() {
    DesktopConfig config;
    config.screens = {ScreenConfig{ScreenRect{0, 0, 1000, 700}, 2, 24}};
    config.clockWidth = 100;
    config.systemItems = {"wifi", "battery"};
    config.controlCenter = {{"WiFi", PropertyValue(18)}, {"Battery", PropertyValue(18)}};
    config.apps = {
        testApp(300, "com.apple.MenuBarAgent", "MenuBarAgent",
                "/System/Library/CoreServices/MenuBarAgent.app/Contents/MacOS/MenuBarAgent", {}),
        testApp(401, "com.maker.alpha", "Alpha", "/Applications/Alpha.app/Contents/MacOS/Alpha",
                {20}),
        testApp(402, "com.maker.beta", "Beta", "/Applications/Beta.app/Contents/MacOS/Beta",
                {10, 16}),
        testApp(403, "com.maker.gamma", "Gamma",
                "/Users/ann/Applications/Gamma.app/Contents/MacOS/Gamma", {18}),
        testApp(404, std::nullopt, "bare", "/usr/local/bin/bare", {12}),
    };
    return config;
}

}  // namespace tuckly::sim::testing
