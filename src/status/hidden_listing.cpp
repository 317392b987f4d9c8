// The controller's side of the hidden item listing: its inventory, state and last-visible
// frames, with the live workspace, handed to listHiddenApps.

#include "menubar/hidden_items.h"
#include "menubar/item_activation.h"
#include "platform/platform.h"
#include "status/status_controller.h"

namespace tuckly {

std::vector<BarApp> StatusController::hiddenApps() {
    const ModeTable modes = settings_->modes();
    const std::vector<RunningApplication> running = platform_.workspace.runningApplications();
    return listHiddenApps(HiddenListingSources{
        .inventory = inventory_,
        .modes = modes,
        .isHidden = isHidden(),
        .restrictionActive = restriction_->isActive(),
        .lastVisible = lastVisible_,
        .runningApplications = running,
        .currentPid = [this](const BarApp& app) { return currentPid(platform_, app); },
        .fallbackIcon = platform_.images.applicationIcon(),
        .outsideAllowList = keysOutsideAllowList(running),
    });
}

}  // namespace tuckly
