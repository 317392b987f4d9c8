#include "sim/script/fault_switches.h"
#include "sim/script/script_commands.h"

namespace tuckly::sim {

const std::vector<CommandEntry>& scriptCommands() {
    static const std::vector<CommandEntry> commands = [] {
        std::vector<CommandEntry> table{
            {"launch", {}, runLaunch},
            {"click", {"button", "modifiers", "menu"}, runClick},
            {"answer", {"button"}, runAnswer},
            {"menu", {"title", "dismiss"}, runMenu},
            {"mouse", {"event", "x", "y", "modifiers"}, runMouse},
            {"app", {"action", "app", "pid", "latencyMs", "hung", "items"}, runApp},
            {"permission", {"accessibility", "screenRecording"}, runPermission},
            {"language", {"language"}, runLanguage},
            {"prompt", {"button", "permission"}, runPrompt},
            {"pick", {"key", "index"}, runPick},
            {"key", {"key", "modifiers"}, runKey},
            {"row", {"tag", "button"}, runRow},
            {"type", {"text", "key"}, runType},
            {"install", {"path"}, runInstall},
            {"controlCenter", {"item", "value"}, runControlCenter},
            {"fault", faultNames(), runFault},
            {"advance", {"seconds"}, runAdvance},
            {"settings",
             {"action", "key", "mode", "seconds", "value", "permission", "index", "shortcut"},
             runSettings},
            {"close", {"title"}, runClose},
            {"wait", {}, runWait},
            {"screenshot", {"path"}, runScreenshot},
            {"quit", {}, runQuit},
            {"state", {}, runState},
        };
        return table;
    }();
    return commands;
}

}  // namespace tuckly::sim
