// mouse, app, permission, language, prompt and pick: the pointer, the other apps' lives, the
// permissions and the system's prompts for them, the system's language, and a pick in the
// second row, as a person (or the system) brings them about while Tuckly runs.

#include <limits>

#include "sim/delay_limits.h"
#include "sim/desktop_file.h"
#include "sim/events/pointer_input.h"
#include "sim/machine.h"
#include "sim/script/running_app.h"
#include "sim/script/script_commands.h"
#include "sim/script/strict_json.h"
#include "status/status_controller.h"

namespace tuckly::sim {

namespace {

// The upper bound for "pid": it fits a signed 32-bit pid_t, so the cast in runApp loses nothing.
constexpr std::int64_t kLargestPid = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kLargestItemIndex = 1000;

// For commands that cannot work without the controller: a missing one ends the command with
// CommandFailure, so callers may use the reference without a check of their own.
StatusController& runningController(Machine& machine) {
    StatusController* controller = statusControllerOf(machine);
    if (!controller)
        throw CommandFailure("Tuckly is not running");
    return *controller;
}

// The permissions as they are after the command.
void replyPermissions(CommandCall& call, const PermissionsConfig& permissions) {
    call.reply()["accessibility"] = permissions.accessibility;
    call.reply()["screenRecording"] = permissions.screenRecording;
}

}  // namespace

// All arguments are read and checked before the machine is touched, so a command refused for its
// input neither moves the pointer nor clicks.
void runMouse(ScriptSession& session, CommandCall& call) {
    const JsonFields& args = call.args();
    const std::string event = args.string("event");
    const Point point{args.number("x"), args.number("y")};
    const std::uint64_t modifiers = modifiersArgument(args);
    if (event != "move" && event != "leftDown" && event != "rightDown")
        args.fail("event",
                  "expected \"move\", \"leftDown\" or \"rightDown\", found \"" + event + "\"");
    // The names are still parsed for a move, so an unknown modifier gets its own message. An empty
    // list gives no flags and passes.
    if (event == "move" && modifiers != 0)
        args.fail("modifiers", "a move takes no modifiers");

    Machine& machine = session.machine();
    if (event == "move") {
        succeedOrThrow(movePointer(machine, point));
    } else {
        // Looked up before the click, so the reply names what lay under the point when the button
        // went down, whatever the click then opens or closes.
        const PointerTarget target = pointerTargetAt(machine, point);
        // A bar item wins over an open menu. With neither under the point the target is null,
        // which differs from the text "menu".
        call.reply()["target"] = target.barItem      ? OrderedJson(target.barItem->key)
                                 : target.onOpenMenu ? OrderedJson("menu")
                                                     : OrderedJson(nullptr);
        // The event was checked above and a move took the other branch, so anything but "leftDown"
        // is "rightDown" here.
        succeedOrThrow(clickAt(machine,
                               event == "leftDown" ? MouseButton::left : MouseButton::right, point,
                               modifiers));
    }
}

void runApp(ScriptSession& session, CommandCall& call) {
    const JsonFields& args = call.args();
    const std::string action = args.string("action");
    Machine& machine = session.machine();
    if (action == "launch") {
        // These keys belong to the other actions or inside "app". Refusing them beside it keeps a
        // misplaced "pid" from being ignored while the description's own pid is used.
        for (const char* other : {"pid", "latencyMs", "hung", "items"}) {
            if (args.has(other))
                args.fail(other, "launch takes the app's description in \"app\"");
        }
        // The path is handed on so that an error inside the description names its full place, such
        // as "app.items[0]", and not just the inner key.
        const AppConfig app = appFromJson(args.value("app"), args.pathOf("app"));
        succeedOrThrow(machine.launchOtherApp(app));
        call.reply()["pid"] = app.pid;
        return;
    }
    if (args.has("app"))
        args.fail("app", "only launch takes an app description");
    // The lower bound of 1 refuses zero and negative pids before any of the three remaining
    // actions looks for the app.
    const auto pid = static_cast<pid_t>(args.integer("pid", 1, kLargestPid));
    if (action == "quit") {
        for (const char* other : {"latencyMs", "hung", "items"}) {
            if (args.has(other))
                args.fail(other, "quit takes only \"pid\"");
        }
        // The system starts its menu-bar agent again the moment it ends, with the clock and
        // the system items: a person cannot quit it for good.
        const std::optional<RunningApp> running = machine.desktop().apps().find(pid);
        // A pid that belongs to no running app passes this test and is left to quitOtherApp, whose
        // result succeedOrThrow deals with.
        if (running && running->config.bundleID == kMenuBarAgentBundleID)
            throw CommandFailure("pid " + std::to_string(pid) +
                                 " is the menu-bar agent, which the system keeps running");
        succeedOrThrow(machine.quitOtherApp(pid));
        return;
    }
    if (action == "items") {
        const std::optional<RunningApp> running = machine.desktop().apps().find(pid);
        if (!running)
            throw CommandFailure("no app with pid " + std::to_string(pid) + " is running");
        // Tuckly itself can be found by pid among the apps, so it has to be refused explicitly,
        // here and in "respond".
        if (running->isTuckly)
            throw CommandFailure("pid " + std::to_string(pid) + " is Tuckly");
        // args.value would throw for a missing key as well. Testing first lets the message say
        // what the list means. It comes after the app checks, so an unknown pid is reported ahead
        // of a missing list.
        if (!args.has("items"))
            throw InputError("items needs \"items\": the app's status items from now on");
        // The list is parsed in full before setItems is entered, so a malformed item leaves the
        // app with the items it had.
        machine.desktop().apps().setItems(pid,
                                          itemsFromJson(args.value("items"), args.pathOf("items")));
        return;
    }
    if (action == "respond") {
        const std::optional<RunningApp> running = machine.desktop().apps().find(pid);
        if (!running)
            throw CommandFailure("no app with pid " + std::to_string(pid) + " is running");
        if (running->isTuckly)
            throw CommandFailure("pid " + std::to_string(pid) + " is Tuckly");
        // A setting left out keeps its present value: with a latency of 50 and {"hung": true}, the
        // app ends with latency 50 and hung true. The reply gives both, including the one that was
        // kept.
        const double latency =
            optionalNumberWithin(args, "latencyMs", 0, kLongestLatencyMs, "milliseconds")
                .value_or(running->config.latencyMs);
        const bool hung = args.optionalBoolean("hung").value_or(running->config.hung);
        machine.desktop().apps().setResponsiveness(pid, latency, hung);
        call.reply()["latencyMs"] = latency;
        call.reply()["hung"] = hung;
        return;
    }
    args.fail("action",
              "expected \"launch\", \"quit\", \"items\" or \"respond\", found \"" + action + "\"");
}

void runPermission(ScriptSession& session, CommandCall& call) {
    const JsonFields& args = call.args();
    Machine& machine = session.machine();
    // Works on a copy of the present permissions and replaces just the ones given, so granting
    // "accessibility" alone leaves "screenRecording" as it was.
    PermissionsConfig permissions = machine.permissions();
    const std::optional<bool> accessibility = args.optionalBoolean("accessibility");
    const std::optional<bool> screenRecording = args.optionalBoolean("screenRecording");
    // Naming neither permission is an error, since the command would otherwise succeed without
    // changing anything. An explicit false counts as given.
    if (!accessibility && !screenRecording)
        throw InputError("permission needs \"accessibility\" or \"screenRecording\"");
    permissions.accessibility = accessibility.value_or(permissions.accessibility);
    permissions.screenRecording = screenRecording.value_or(permissions.screenRecording);
    machine.setPermissions(permissions);
    replyPermissions(call, permissions);
}

void runLanguage(ScriptSession& session, CommandCall& call) {
    Desktop& desktop = session.machine().desktop();
    desktop.setLanguage(languageName(call.args(), "language"));
    call.reply()["language"] = desktop.language();
    // As on macOS, a running app keeps the language it started with.
    AppProcess* app = session.machine().app();
    // Null stands for no app process or one that has ended. Otherwise this may differ from
    // "language" above, until the app is started again.
    call.reply()["appLanguage"] =
        app && !app->isTerminated() ? OrderedJson(app->language()) : OrderedJson(nullptr);
}

void runPrompt(ScriptSession& session, CommandCall& call) {
    const JsonFields& args = call.args();
    const std::string button = args.string("button");
    // Stays empty when the command names no permission, and is passed on that way. Scripts write
    // "screenRecording" for what the simulator's enum calls screenCapture.
    std::optional<SimPermission> permission;
    if (const auto name = args.optionalString("permission")) {
        if (*name == "accessibility")
            permission = SimPermission::accessibility;
        else if (*name == "screenRecording")
            permission = SimPermission::screenCapture;
        else
            args.fail("permission",
                      "expected \"accessibility\" or \"screenRecording\", found \"" + *name + "\"");
    }
    Machine& machine = session.machine();
    succeedOrThrow(machine.answerPermissionPrompt(permission, button));
    // Read from the machine again after the answer, so that the reply shows what the answer
    // changed.
    replyPermissions(call, machine.permissions());
}

void runPick(ScriptSession& session, CommandCall& call) {
    const JsonFields& args = call.args();
    const std::string key = args.string("key");
    // An absent index means the first item, 0. The bound of 1000 keeps the narrowing to int exact.
    const auto index =
        static_cast<int>(args.optionalInteger("index", 0, kLargestItemIndex).value_or(0));
    StatusController& controller = runningController(session.machine());
    for (const BarApp& app : controller.hiddenApps()) {
        if (app.bundleID == key) {
            // The first app whose bundleID equals the key takes the pick, and the loop is left at
            // once, so nothing walks the hidden apps after the pick has acted on the controller.
            controller.pickItem(app, index);
            return;
        }
    }
    throw CommandFailure("\"" + key + "\" is not among the hidden apps");
}

}  // namespace tuckly::sim
