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
            {"fault", faultNames(), runFault},
            {"advance", {"seconds"}, runAdvance},
            {"quit", {}, runQuit},
            {"state", {}, runState},
        };
        return table;
    }();
    return commands;
}

}  // namespace tuckly::sim
