#pragma once

// The simulated faults by name, as the `fault` command and the desktop file's "faults" object
// give them:
//   restriction             "available" | "missing" | "missingClass" | "missingSelector"
//                           (the framework; read by the app when it launches)
//   configurationFails      the configuration object cannot be made
//   activationRefused       the system answers every activation with an error
//   activationDelaySeconds  how long the system takes to answer an activation (0 to 600)
//   captureDelaySeconds     how long a window capture takes to answer (0 to 600)
//   trashFails, copyFails   moving to the Trash, copying a file (the move to /Applications)
//   renameFails             moving a file within the disk (the copy taking its place there)
//   recycleFails            the workspace's recycle request (the uninstaller's Trash)
//   loginItemFails          registering or unregistering the login item
//   pressFails              pressing an item through Accessibility
//   toggleWithoutButton     the status bar gives new status items no button

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/desktop_config.h"
#include "sim/script/json_fields.h"

namespace tuckly::sim {

const std::vector<std::string_view>& faultNames();

// The faults with every switch that `fields` names changed. Every value is checked before any
// is taken, so a bad one changes nothing. Keys that are not fault names are left to the caller.
FaultConfig withFaults(FaultConfig faults, const JsonFields& fields);

OrderedJson faultsToJson(const FaultConfig& faults);

std::string availabilityName(RestrictionAvailability availability);
std::optional<RestrictionAvailability> availabilityFromName(std::string_view name);

}  // namespace tuckly::sim
