// row: a click on a button of the second row, as a person makes it on the panel the window
// server shows.

#include <limits>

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

}  // namespace

void runRow(ScriptSession& session, CommandCall& call) {
    const JsonFields& args = call.args();
    if (args.has("tag") == args.has("button"))
        throw InputError("row needs either \"tag\" or \"button\"");
    const std::optional<std::int64_t> tag =
        args.optionalInteger("tag", 0, std::numeric_limits<int>::max());
    const std::optional<PanelAction> control =
        tag ? std::nullopt : std::optional<PanelAction>(controlNamed(args));

    Machine& machine = session.machine();
    AppProcess* app = machine.app();
    if (!app || app->isTerminated())
        throw CommandFailure("Tuckly is not running");
    // A modal alert or an open menu takes every click until it ends.
    if (machine.openAlert())
        throw CommandFailure("an alert is open: answer it first");
    if (machine.openMenu())
        throw CommandFailure("a menu is open: choose an entry or dismiss it first");
    SimPanelHost& panel = app->panelHost();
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
