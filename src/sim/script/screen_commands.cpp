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
    // Served, commands come from a browser: the file goes on the simulated disk, never
    // anywhere else the server's user may write.
    std::filesystem::path file = path;
    if (session.isRealTime()) {
        auto resolved = machine.desktop().sandbox().resolve(path);
        if (auto* refused = std::get_if<std::string>(&resolved))
            call.args().fail("path", "expected a file on the simulated disk: " + *refused);
        file = std::get<std::filesystem::path>(resolved);
    }
    std::optional<PanelDescription> panel;
    if (AppProcess* app = machine.app(); app && app->panelHost().isVisible())
        panel = app->panelHost().description();
    const Bitmap picture = screenshot(machine.desktop(), panel);
    succeedOrThrow(writePng(picture, file));
    call.reply()["width"] = picture.width;
    call.reply()["height"] = picture.height;
}

}  // namespace tuckly::sim
