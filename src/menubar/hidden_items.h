#pragma once

// The apps whose items the user has hidden, with the frames where those items were last seen:
// what the second row shows. Built from the last inventory (rightmost first), the modes, the
// controller's state and its last-visible frames, and the running applications, so that an app
// hidden since before the last scan is still listed.

#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "menubar/item_model.h"
#include "platform/image.h"
#include "platform/workspace.h"
#include "settings/settings.h"

namespace tuckly {

struct HiddenListingSources {
    const std::vector<BarApp>& inventory;
    const ModeTable& modes;
    bool isHidden = false;
    bool restrictionActive = false;
    const std::map<std::string, std::vector<Rect>>& lastVisible;
    const std::vector<RunningApplication>& runningApplications;  // workspace order
    // The process that owns an entry's items now; none once it is gone.
    std::function<std::optional<pid_t>(const BarApp&)> currentPid;
    // The icon for a running application without one (NSImageNameApplicationIcon).
    Image fallbackIcon;
    // Keys of apps whose items every restriction hides, as it hides "process:" apps.
    std::set<std::string> outsideAllowList = {};
};

// The hidden inventory entries in inventory order, then the running hidden apps the inventory
// lacks, in key order.
std::vector<BarApp> listHiddenApps(const HiddenListingSources& sources);

}  // namespace tuckly
