#pragma once

// A simulated Mac under mock time driven through the script mode, in-process: lines in,
// answers out, as a client that waits for each answer before it sends the next line. Every
// run checks that lockstep: when a line is read, every earlier line has been answered.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "sim/desktop_config.h"
#include "sim/machine.h"
#include "sim/process/scratch_folder.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim/script/script_commands.h"
#include "sim/script/script_session.h"
#include "sim/sim_test_desktop.h"

namespace tuckly::sim::testing {

inline constexpr const char* kScriptTucklyID = "com.quillmoor.tuckly";
inline constexpr const char* kAgentID = "com.apple.MenuBarAgent";
inline constexpr const char* kAlphaID = "com.example.alpha";  // one item
inline constexpr const char* kBetaID = "com.example.beta";    // two items
inline constexpr const char* kGammaID = "com.example.gamma";  // one item
inline constexpr const char* kHelperKey = "process:helper";   // no bundle identifier

inline AppConfig scriptApp(pid_t pid, std::optional<std::string> bundleID, std::string name,
                           std::string executable, std::vector<double> widths) {
    return testApp(pid, std::move(bundleID), std::move(name), std::move(executable),
                   std::move(widths));
}

// One screen; the menu-bar agent; three apps in /Applications and a helper without a bundle
// identifier; Wi-Fi and Battery; Tuckly in /Applications.
inline DesktopConfig scriptDesktop() {
    DesktopConfig config;
    config.screens = {ScreenConfig{ScreenRect{0, 0, 1512, 982}, 2, 24}};
    config.apps = {
        scriptApp(300, kAgentID, "MenuBarAgent",
                  "/System/Library/CoreServices/MenuBarAgent.app/Contents/MacOS/MenuBarAgent", {}),
        scriptApp(101, kAlphaID, "Alpha", "/Applications/Alpha.app/Contents/MacOS/Alpha", {22}),
        scriptApp(102, kBetaID, "Beta", "/Applications/Beta.app/Contents/MacOS/Beta", {22, 30}),
        scriptApp(103, kGammaID, "Gamma", "/Applications/Gamma.app/Contents/MacOS/Gamma", {26}),
        scriptApp(104, std::nullopt, "helper", "/usr/local/bin/helper", {20}),
    };
    config.systemItems = {"wifi", "battery"};
    config.faults.activationDelaySeconds = 0.05;
    return config;
}

// The desktop with modes stored ("itemModes") and "hideOnLaunch" off.
inline DesktopConfig scriptDesktopWithModes(
    const std::vector<std::pair<std::string, std::string>>& modes,
    DesktopConfig config = scriptDesktop()) {
    PropertyDictionary table;
    for (const auto& [key, mode] : modes)
        table.emplace(key, PropertyValue(mode));
    config.defaults["itemModes"] = table;
    config.defaults["hideOnLaunch"] = PropertyValue(false);
    return config;
}

class ScriptHarness {
  public:
    // prepareDisk, when given, shapes the sandbox folder before the Mac is set up on it.
    explicit ScriptHarness(
        DesktopConfig config = scriptDesktop(),
        const std::function<void(const std::filesystem::path& root)>& prepareDisk = {})
        : machine_(makeMachine(std::move(config), prepareDisk)) {}

    // Runs the lines to the end of the input (the app, if running, is then ended) and returns
    // the answers, parsed from the text written.
    std::vector<nlohmann::json> run(const std::vector<std::string>& lines) {
        std::ostringstream written;
        std::size_t next = 0;
        std::size_t expectedAnswers = 0;
        auto input = [&]() -> std::optional<std::string> {
            EXPECT_EQ(countLines(written.str()), expectedAnswers)
                << "line " << next << " was read before the earlier lines were all answered";
            if (next == lines.size())
                return std::nullopt;
            const std::string& line = lines[next++];
            if (line.find_first_not_of(" \t\r") != std::string::npos)
                ++expectedAnswers;
            return line;
        };
        ScriptSession session(loop_, *machine_, input, jsonLinesTo(written), scriptCommands());
        session.run();

        std::vector<nlohmann::json> answers;
        std::istringstream text(written.str());
        for (std::string line; std::getline(text, line);)
            answers.push_back(nlohmann::json::parse(line));
        EXPECT_EQ(answers.size(), expectedAnswers) << "one answer per non-blank line";
        return answers;
    }

    Machine& machine() { return *machine_; }
    const std::filesystem::path& root() const { return root_.path(); }

  private:
    std::unique_ptr<Machine> makeMachine(
        DesktopConfig config, const std::function<void(const std::filesystem::path&)>& prepare) {
        if (prepare)
            prepare(root_.path());
        return std::make_unique<Machine>(loop_, std::move(config), root_.path());
    }
    static std::size_t countLines(const std::string& text) {
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }

    ScratchFolder root_;
    MockRunLoop loop_;
    std::unique_ptr<Machine> machine_;
};

// The keys of the items on the bar in a state answer, left to right.
inline std::vector<std::string> barKeys(const nlohmann::json& state) {
    std::vector<std::string> keys;
    for (const auto& item : state.at("menubar"))
        keys.push_back(item.at("key").get<std::string>());
    return keys;
}

inline bool onBar(const nlohmann::json& state, const std::string& key) {
    const auto keys = barKeys(state);
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

inline std::string errorOf(const nlohmann::json& answer) {
    return answer.value("error", std::string("(no error: ") + answer.dump() + ")");
}

}  // namespace tuckly::sim::testing
