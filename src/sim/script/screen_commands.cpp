// screenshot: the simulated desktop as a PNG file.

#include "sim/machine.h"
#include "sim/panel/sim_panel_host.h"
#include "sim/screens/screenshot.h"
#include "sim/script/script_commands.h"

namespace tuckly::sim {

void runScreenshot(ScriptSession& session, CommandCall& call) {
    const std::string path = call.args().string("path");
    if (path.empty())
        call.args().fail("path", "expected the path of the PNG file to write");
    Machine& machine = session.machine();
    std::optional<PanelDescription> panel;
    if (AppProcess* app = machine.app(); app && app->panelHost().isVisible())
        panel = app->panelHost().description();
    const Bitmap picture = screenshot(machine.desktop(), panel);
    if (auto error = writePng(picture, path))
        throw CommandFailure(*error);
    call.reply()["width"] = picture.width;
    call.reply()["height"] = picture.height;
}

}  // namespace tuckly::sim
