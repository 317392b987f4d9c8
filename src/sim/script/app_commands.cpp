// launch and quit: the life of the Tuckly process under the script.

#include "app/entry.h"
#include "sim/machine.h"
#include "sim/script/script_commands.h"

namespace tuckly::sim {

namespace {

// Ends the process however its run ends, so that the machine never keeps a process whose
// delegate is gone.
class EndsApp {
  public:
    explicit EndsApp(Machine& machine) : machine_(machine) {}
    ~EndsApp() { machine_.endApp(); }
    EndsApp(const EndsApp&) = delete;
    EndsApp& operator=(const EndsApp&) = delete;

  private:
    Machine& machine_;
};

// Runs the process entry until the app has terminated and ends the process; then starts the
// relaunch it asked for (Move and Relaunch) from its new location, for as long as one is
// pending. The commands read meanwhile run inside the app's loops.
void runUntilEnded(ScriptSession& session, AppProcess& first) {
    Machine& machine = session.machine();
    AppProcess* app = &first;
    for (;;) {
        {
            EndsApp ends(machine);
            applicationMain(app->platform());
        }
        const std::optional<std::string> relaunch = machine.takePendingRelaunch();
        if (!relaunch || session.inputEnded())
            return;
        machine.setBundlePath(*relaunch);
        app = &machine.launchApp();
    }
}

}  // namespace

void runLaunch(ScriptSession& session, CommandCall& call) {
    Machine& machine = session.machine();
    if (const AppProcess* running = machine.app())
        throw CommandFailure("Tuckly is already running (pid " + std::to_string(running->pid()) +
                             ")");
    AppProcess& app = machine.launchApp();
    call.reply()["pid"] = app.pid();
    call.reply()["bundlePath"] = app.bundlePath();
    // Answered once the launch sequence has run and the app waits for input.
    runUntilEnded(session, app);
}

void runQuit(ScriptSession& session, CommandCall&) {
    AppProcess* app = session.machine().app();
    if (!app || app->isTerminated())
        throw CommandFailure("Tuckly is not running");
    // The normal path: the delegate's applicationWillTerminate gives back the menu bar; the
    // app's loops then unwind and the launch that started it ends the process.
    app->platform().application.terminate();
}

}  // namespace tuckly::sim
