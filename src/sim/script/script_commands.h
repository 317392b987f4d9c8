#pragma once

// The commands of the script mode, one handler each, and the table that names them. A handler
// reads its arguments first (a bad one throws InputError before anything happens), then acts;
// a refusal of the machine throws CommandFailure. What it adds to call.reply() is answered.

#include <cstdint>
#include <vector>

#include "sim/model/command_error.h"
#include "sim/script/script_session.h"

namespace tuckly::sim {

// Throws the machine's refusal, if any, as the command's failure.
inline void succeedOrThrow(const CommandError& error) {
    if (error)
        throw CommandFailure(*error);
}

// The optional "modifiers": an array of "option", "control", "command", "shift" as event flags.
std::uint64_t modifiersArgument(const JsonFields& args);

// Every command, in the order the protocol documents them.
const std::vector<CommandEntry>& scriptCommands();

// app_commands.cpp
void runLaunch(ScriptSession& session, CommandCall& call);
void runQuit(ScriptSession& session, CommandCall& call);

// ui_commands.cpp
void runClick(ScriptSession& session, CommandCall& call);
void runAnswer(ScriptSession& session, CommandCall& call);
void runMenu(ScriptSession& session, CommandCall& call);

// live_commands.cpp
void runMouse(ScriptSession& session, CommandCall& call);
void runApp(ScriptSession& session, CommandCall& call);
void runPermission(ScriptSession& session, CommandCall& call);
void runLanguage(ScriptSession& session, CommandCall& call);
void runPrompt(ScriptSession& session, CommandCall& call);
void runPick(ScriptSession& session, CommandCall& call);

// key_commands.cpp
void runKey(ScriptSession& session, CommandCall& call);

// row_commands.cpp
void runRow(ScriptSession& session, CommandCall& call);
void runType(ScriptSession& session, CommandCall& call);

// desktop_commands.cpp
void runInstall(ScriptSession& session, CommandCall& call);
void runControlCenter(ScriptSession& session, CommandCall& call);

// screen_commands.cpp
void runScreenshot(ScriptSession& session, CommandCall& call);

// machine_commands.cpp
void runFault(ScriptSession& session, CommandCall& call);
void runAdvance(ScriptSession& session, CommandCall& call);
void runState(ScriptSession& session, CommandCall& call);

// window_commands.cpp
void runSettings(ScriptSession& session, CommandCall& call);
void runClose(ScriptSession& session, CommandCall& call);
void runWait(ScriptSession& session, CommandCall& call);

}  // namespace tuckly::sim
