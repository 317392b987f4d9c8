#pragma once

// The sections of `state` that show the rest of the simulated Mac, as the simulator page's side
// panel needs them: the running applications, the privacy permissions and the
// Control Center's menu-bar choices.

#include "sim/script/state_sections.h"

namespace tuckly::sim {

OrderedJson appsState(const StateSources& sources);
OrderedJson permissionsState(const StateSources& sources);
OrderedJson controlCenterState(const StateSources& sources);

}  // namespace tuckly::sim
