/*
 * Answers picture requests from the running app's current state: the panel is drawn anew from its
 * description, while a glyph is looked up among stored shots. An empty bitmap or null means there
 * is nothing to show.
 */
#include "sim/serve/served_pictures.h"

#include "sim/machine.h"
#include "sim/panel/sim_panel_host.h"
#include "sim/screens/panel_drawing.h"
#include "sim/script/running_app.h"
#include "status/status_controller.h"

namespace tuckly::sim {

Bitmap shownPanelPicture(Machine& machine) {
    AppProcess* app = machine.app();
    if (!app || !app->panelHost().isVisible() || !app->panelHost().description())
        return Bitmap();
    const PanelDescription& panel = *app->panelHost().description();
    return renderPanel(panel, scaleAt(machine.desktop().screens(), panel.frame));
}

const Bitmap* findGlyphPicture(const ShotMap& shots, const std::string& appKey, int index) {
    const auto found = shots.find(appKey);
    if (found == shots.end())
        return nullptr;
    for (const GlyphShot& shot : found->second) {
        // Compares the shot's own index, not its position: with shots 0 and 2, asking for 1 gives
        // null.
        if (shot.index == index && shot.image.kind == Image::Kind::bitmap && shot.image.bitmap)
            return shot.image.bitmap.get();
    }
    return nullptr;
}

Bitmap storedGlyphPicture(Machine& machine, const std::string& appKey, int index) {
    const StatusController* controller = statusControllerOf(machine);
    if (!controller)
        return Bitmap();
    const Bitmap* picture = findGlyphPicture(controller->pictures().store().shots(), appKey, index);
    // Returns a copy, so the caller holds no pointer into the store.
    return picture ? *picture : Bitmap();
}

}  // namespace tuckly::sim
