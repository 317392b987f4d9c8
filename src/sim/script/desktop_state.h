#pragma once

// The sections of `state` that show the rest of the simulated Mac, as the simulator page's side
// panel needs them: the running applications, the privacy permissions, the system's language
// (and the one Tuckly's texts came from at its launch), the Control Center's menu-bar choices
// and what the system counted for each process.

#include "sim/script/state_sections.h"

namespace tuckly::sim {

OrderedJson appsState(const StateSources& sources);
OrderedJson permissionsState(const StateSources& sources);
OrderedJson languageState(const StateSources& sources);
OrderedJson controlCenterState(const StateSources& sources);
OrderedJson statsState(const StateSources& sources);

}  // namespace tuckly::sim
