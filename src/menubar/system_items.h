#pragma once

// The system items of the catalogue as the menu-bar agent shows them, and the scan entries
// for the ones the Control Center preferences put in the menu bar.

#include <sys/types.h>

#include <optional>
#include <vector>

#include "menubar/item_model.h"
#include "menubar/scan_entry.h"
#include "platform/accessibility.h"
#include "platform/platform.h"

namespace tuckly {

inline constexpr const char* kMenuBarAgentBundleID = "com.apple.MenuBarAgent";
inline constexpr const char* kControlCenterDomain = "com.apple.controlcenter";
inline constexpr const char* kClockIdentifier = "com.apple.menuextra.clock";

// A catalogue item found in the agent's Accessibility tree.
struct LocatedSystemItem {
    SystemItem item;
    AXElementRef element;
    Rect frame;  // top-left points
};

// The system's menu-bar agent: the first running application with its bundle identifier.
std::optional<RunningApplication> menuBarAgent(Workspace& workspace);

// The catalogue items among the agent's menu-bar elements, in walk order. Blocking: call it
// on scanQueue.
std::vector<LocatedSystemItem> systemMenuBarItems(Platform& platform, pid_t agentPid);

// One entry per catalogue item selected in the Control Center preferences, in catalogue
// order. Blocking: call it on scanQueue.
std::vector<ScanEntry> systemItemEntries(Platform& platform);

}  // namespace tuckly
