#pragma once

// A simulated Mac under mock time with one Tuckly process on it, for tests of the core through
// its ports. The app is launched through the application delegate, without entering the
// application's run loop, so a test drives it step by step: clicks, answers, advance.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "sim/app_process.h"
#include "sim/machine.h"
#include "sim/process/scratch_folder.h"
#include "sim/runloop/mock_run_loop.h"
#include "status/status_controller.h"

namespace tuckly::test {

inline constexpr const char* kTucklyID = "com.quillmoor.tuckly";
inline constexpr const char* kAlpha = "com.example.alpha";  // one item
inline constexpr const char* kBeta = "com.example.beta";    // two items
inline constexpr const char* kGamma = "com.example.gamma";  // one item
inline constexpr const char* kHelper = "process:helper";    // no bundle identifier
inline constexpr const char* kWifi = "system-item:wifi";
inline constexpr const char* kBattery = "system-item:battery";

inline sim::AppConfig testApp(pid_t pid, std::optional<std::string> bundleID, std::string name,
                              std::string executable, std::vector<double> widths) {
    sim::AppConfig app;
    app.pid = pid;
    app.bundleID = std::move(bundleID);
    app.name = std::move(name);
    app.executable = std::move(executable);
    for (double width : widths)
        app.items.push_back({.width = width, .picture = std::nullopt});
    return app;
}

// One screen; three apps in /Applications, one helper without a bundle identifier; Wi-Fi and
// Battery; Tuckly in /Applications.
inline sim::DesktopConfig testDesktop() {
    sim::DesktopConfig config;
    config.screens = {{.frame = {0, 0, 1512, 982}, .scale = 2, .menuBarHeight = 24}};
    config.apps = {
        testApp(101, kAlpha, "Alpha", "/Applications/Alpha.app/Contents/MacOS/Alpha", {22}),
        testApp(102, kBeta, "Beta", "/Applications/Beta.app/Contents/MacOS/Beta", {22, 30}),
        testApp(103, kGamma, "Gamma", "/Applications/Gamma.app/Contents/MacOS/Gamma", {26}),
        testApp(104, std::nullopt, "helper", "/usr/local/bin/helper", {20}),
    };
    config.systemItems = {"wifi", "battery"};
    config.faults.activationDelaySeconds = 0.05;
    return config;
}

inline PropertyDictionary modesEntry(const ModeTable& modes) {
    PropertyDictionary table;
    for (const auto& [key, mode] : modes)
        table.emplace(key, rawValue(mode));
    return table;
}

class SimAppTest : public ::testing::Test {
  protected:
    ~SimAppTest() override {
        // The core's objects go before the process whose ports they use.
        delegate_.reset();
        machine_.reset();
    }

    // Builds the Mac and starts the Tuckly process (its launch sequence has not run yet).
    void boot(sim::DesktopConfig config = testDesktop()) {
        machine_ = std::make_unique<sim::Machine>(loop_, std::move(config), root_.path());
        machine_->launchApp();
    }
    void boot(const ModeTable& modes, bool hideOnLaunch = false,
              sim::DesktopConfig config = testDesktop()) {
        config.defaults[settings_key::kItemModes] = modesEntry(modes);
        config.defaults[settings_key::kHideOnLaunch] = hideOnLaunch;
        boot(std::move(config));
    }

    // The launch sequence (applicationDidFinishLaunching), then lets due work run.
    StatusController& launch() {
        delegate_ = std::make_unique<AppDelegate>(platform());
        platform().application.setDelegate(delegate_.get());
        delegate_->applicationDidFinishLaunching();
        loop_.runUntilIdle();
        return controller();
    }

    // The normal quit path (terminate: asks the delegate's applicationWillTerminate).
    void quit() { platform().application.terminate(); }

    // Ends the Tuckly process as the system does once it has terminated; the core's objects go
    // first, as they would with the process.
    void endApp() {
        delegate_.reset();
        machine_->endApp();
    }

    // The core's objects go (as when the delegate releases them) while the process and its
    // queues stay: what they left scheduled still runs.
    void releaseDelegate() { delegate_.reset(); }

    // Lets the system answer pending activations.
    void settle(double secondsToAdvance = 0.1) { loop_.advance(seconds(secondsToAdvance)); }

    Platform& platform() { return machine_->app()->platform(); }
    StatusController& controller() { return *delegate_->status(); }
    AppDelegate* appDelegate() { return delegate_.get(); }
    sim::Machine& machine() { return *machine_; }
    sim::MockRunLoop& loop() { return loop_; }
    const std::filesystem::path& root() const { return root_.path(); }

    void click(sim::MouseButton button = sim::MouseButton::left, std::uint64_t modifiers = 0) {
        const auto error = machine_->clickToggle(button, modifiers);
        ASSERT_FALSE(error) << *error;
    }

    // The keys of the items now on the menu bar, left to right.
    std::vector<std::string> barKeys() const {
        std::vector<std::string> keys;
        for (const auto& item : machine_->menuBarItems())
            keys.push_back(item.key);
        return keys;
    }
    bool isOnBar(const std::string& key) const {
        const auto keys = barKeys();
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }

    // The controller's hidden-item listing entry for the key; a failure when it is not listed.
    BarApp hiddenEntry(const std::string& key) {
        for (const auto& app : controller().hiddenApps()) {
            if (app.bundleID == key)
                return app;
        }
        ADD_FAILURE() << key << " is not listed as hidden";
        return {};
    }

    std::vector<std::string> alertMessages() const {
        std::vector<std::string> messages;
        for (const auto& alert : machine_->alerts())
            messages.push_back(alert.alert.messageText);
        return messages;
    }

    std::vector<std::string> allowedBundleIDs() const {
        const auto status = machine_->restriction();
        if (!status.configuration)
            return {};
        return status.configuration->allowedBundleIdentifiers;
    }

  private:
    sim::ScratchFolder root_{"tuckly-core-test"};
    sim::MockRunLoop loop_;
    std::unique_ptr<sim::Machine> machine_;
    std::unique_ptr<AppDelegate> delegate_;
};

}  // namespace tuckly::test
