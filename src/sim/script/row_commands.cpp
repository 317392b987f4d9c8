// row and type: a click on a button of the second row, as a person makes it on the panel the
// window server shows, and keys typed into it while it holds the key.

#include <limits>
#include <string>
#include <vector>

#include "sim/machine.h"
#include "sim/panel/sim_panel_host.h"
#include "sim/script/script_commands.h"

namespace tuckly::sim {

namespace {

struct ControlName {
    const char* name;
    PanelAction action;
};

constexpr ControlName kControls[] = {
    {"showAll", PanelAction::showAllTapped},
    {"settings", PanelAction::settingsTapped},
    {"quit", PanelAction::quitTapped},
};

PanelAction controlNamed(const JsonFields& args) {
    const std::string name = args.string("button");
    for (const ControlName& control : kControls) {
        if (name == control.name)
            return control.action;
    }
    args.fail("button", "expected \"showAll\", \"settings\" or \"quit\", found \"" + name + "\"");
}

struct KeyName {
    const char* name;
    TypedKey key;
};

constexpr KeyName kKeys[] = {
    {"Left", TypedKey::left},
    {"Right", TypedKey::right},
    {"Return", TypedKey::enter},
    {"Escape", TypedKey::escape},
    {"Tab", TypedKey::tab},
    {"Space", TypedKey::space},
    {"Delete", TypedKey::deleteBackward},
};

TypedKey keyNamed(const JsonFields& args) {
    const std::string name = args.string("key");
    for (const KeyName& key : kKeys) {
        if (name == key.name)
            return key.key;
    }
    args.fail("key",
              "expected \"Left\", \"Right\", \"Return\", \"Escape\", \"Tab\", "
              "\"Space\" or \"Delete\", found \"" +
                  name + "\"");
}

// The text one character (one UTF-8 sequence) at a time, as keys are pressed.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (char c : text) {
        if (out.empty() || (static_cast<unsigned char>(c) & 0xC0) != 0x80)
            out.emplace_back();
        out.back() += c;
    }
    return out;
}

// The running app's panel, when a person's hand can reach it: a modal alert or an open menu
// takes every click and key until it ends.
SimPanelHost& rowPanel(Machine& machine) {
    AppProcess* app = machine.app();
    if (!app || app->isTerminated())
        throw CommandFailure("Tuckly is not running");
    if (machine.openAlert())
        throw CommandFailure("an alert is open: answer it first");
    if (machine.openMenu())
        throw CommandFailure("a menu is open: choose an entry or dismiss it first");
    return app->panelHost();
}

}  // namespace

void runType(ScriptSession& session, CommandCall& call) {
    const JsonFields& args = call.args();
    if (args.has("text") == args.has("key"))
        throw InputError("type needs either \"text\" or \"key\"");
    const std::optional<std::string> text = args.optionalString("text");
    const std::optional<TypedKey> key =
        text ? std::nullopt : std::optional<TypedKey>(keyNamed(args));

    SimPanelHost& panel = rowPanel(session.machine());
    if (!panel.isKey())
        throw CommandFailure(
            "the keys go to no window of Tuckly's: open the second row from "
            "the keyboard first");
    if (key) {
        if (!panel.pressKey(*key))
            throw CommandFailure("the key does nothing where the focus is");
        return;
    }
    for (const std::string& character : characters(*text)) {
        // A key may close the row (a space that picks): the rest goes nowhere.
        if (!panel.typeText(character))
            throw CommandFailure("the focus is not in the search field");
    }
}

void runRow(ScriptSession& session, CommandCall& call) {
    const JsonFields& args = call.args();
    if (args.has("tag") == args.has("button"))
        throw InputError("row needs either \"tag\" or \"button\"");
    const std::optional<std::int64_t> tag =
        args.optionalInteger("tag", 0, std::numeric_limits<int>::max());
    const std::optional<PanelAction> control =
        tag ? std::nullopt : std::optional<PanelAction>(controlNamed(args));

    SimPanelHost& panel = rowPanel(session.machine());
    if (!panel.isVisible())
        throw CommandFailure("the second row is not shown");
    if (tag) {
        if (!panel.clickItem(int(*tag)))
            throw CommandFailure("the second row has no item button with tag " +
                                 std::to_string(*tag));
        return;
    }
    if (!panel.clickControl(*control))
        throw CommandFailure("the second row has no such control button");
}

}  // namespace tuckly::sim
