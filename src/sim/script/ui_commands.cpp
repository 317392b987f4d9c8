// click, answer and menu: what a person does with the toggle, its menu and the alerts.

#include "sim/machine.h"
#include "sim/script/script_commands.h"

namespace tuckly::sim {

namespace {

ToggleInput inputNamed(const JsonFields& args) {
    const std::string name = args.optionalString("button").value_or("left");
    if (name == "left")
        return ToggleInput::leftClick;
    if (name == "right")
        return ToggleInput::rightClick;
    if (name == "keyboard")
        return ToggleInput::keyboard;
    args.fail("button", "expected \"left\", \"right\" or \"keyboard\", found \"" + name + "\"");
}

}  // namespace

void runClick(ScriptSession& session, CommandCall& call) {
    const JsonFields& args = call.args();
    const ToggleInput input = inputNamed(args);
    const auto flags = modifierFlagsFromNames(
        args.optionalStringArray("modifiers").value_or(std::vector<std::string>{}));
    if (const auto* unknown = std::get_if<std::string>(&flags))
        args.fail("modifiers", *unknown);
    const std::optional<std::string> menuEntry = args.optionalString("menu");

    Machine& machine = session.machine();
    if (menuEntry) {
        // The click waits in the menu's tracking loop: choose there, as the hand would.
        call.onFirstWait([&machine, &call, title = *menuEntry] {
            if (!machine.openMenu())
                return false;
            if (auto error = machine.chooseMenuItem(title)) {
                machine.dismissMenu();
                call.setError(*error + "; the menu was dismissed");
            } else {
                call.reply()["chosen"] = title;
            }
            return true;
        });
    }
    succeedOrThrow(machine.pressToggle(input, std::get<std::uint64_t>(flags)));
}

void runAnswer(ScriptSession& session, CommandCall& call) {
    const std::string button = call.args().string("button");
    Machine& machine = session.machine();
    const bool alertOpen = machine.openAlert() != nullptr;
    // In real time a person answers what is on the screen: an answer kept for an alert that
    // has not opened yet would surprise them later.
    if (!alertOpen && session.isRealTime())
        throw CommandFailure("no alert is open");
    succeedOrThrow(machine.answerAlert(button));
    if (!alertOpen)
        call.reply()["queued"] = true;
}

void runMenu(ScriptSession& session, CommandCall& call) {
    const JsonFields& args = call.args();
    const std::optional<std::string> title = args.optionalString("title");
    const bool dismiss = args.optionalBoolean("dismiss").value_or(false);
    if (title.has_value() == dismiss)
        throw InputError("menu needs either \"title\" or \"dismiss\": true");

    Machine& machine = session.machine();
    if (!machine.openMenu())
        throw CommandFailure("no menu is open");
    succeedOrThrow(dismiss ? machine.dismissMenu() : machine.chooseMenuItem(*title));
}

}  // namespace tuckly::sim
