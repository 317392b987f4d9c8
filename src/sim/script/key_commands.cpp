// key: a key press with modifiers, as the keyboard sends it to the system.

#include "settings/shortcut.h"
#include "sim/machine.h"
#include "sim/script/script_commands.h"

namespace tuckly::sim {

// Leaving "modifiers" out reads as an empty list. modifierFlagsFromNames answers with either the
// flags or a message text, and a text becomes an input error on the "modifiers" key. runMouse
// reads its modifiers here too.
std::uint64_t modifiersArgument(const JsonFields& args) {
    const auto flags = modifierFlagsFromNames(
        args.optionalStringArray("modifiers").value_or(std::vector<std::string>{}));
    if (const auto* unknown = std::get_if<std::string>(&flags))
        args.fail("modifiers", *unknown);
    // args.fail does not return, so the variant holds the flags by now and this get cannot throw.
    return std::get<std::uint64_t>(flags);
}

namespace {

const char* targetName(Machine::KeyTarget target) {
    switch (target) {
        case Machine::KeyTarget::hotKey:
            return "hotKey";
        case Machine::KeyTarget::tucklyWindow:
            return "tucklyWindow";
        // otherApp leaves the switch for the return below, which also gives a value outside the
        // listed ones an answer.
        case Machine::KeyTarget::otherApp:
            break;
    }
    return "otherApp";
}

}  // namespace

void runKey(ScriptSession& session, CommandCall& call) {
    const JsonFields& args = call.args();
    const std::string name = args.string("key");
    const auto keyCode = keyCodeNamed(name);
    if (!keyCode)
        args.fail("key", "unknown key \"" + name +
                             "\" (a letter, a digit, F1 to F20, Space, "
                             "Return, Tab, Escape, Delete, an arrow, or - = [ ] ; ' , . / \\ `)");
    const std::uint64_t modifiers = modifiersArgument(args);
    call.reply()["to"] = targetName(session.machine().pressKey(*keyCode, modifiers));
}

}  // namespace tuckly::sim
