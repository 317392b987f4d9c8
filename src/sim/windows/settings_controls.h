#pragma once

// A person's hand on the Settings page of a window: each control is used only as it can be on
// screen, in a window that is visible and on a control the page as drawn shows now (a row's chooser
// for an app in the list, an option the chooser offers, a permission row's button while the row is
// there). Anything else is refused with the reason and nothing happens. Main-thread only.

#include <cstddef>
#include <cstdint>
#include <string>

#include "menubar/item_model.h"
#include "settings/settings_view.h"
#include "sim/model/command_error.h"

namespace tuckly::sim {

class SimWindow;

enum class PermissionButton { allow, recheck };
enum class SettingsSwitch { hideOnLaunch, launchAtLogin };

// The Settings view a window on screen hosts; null when the window is off screen or hosts
// another view.
SettingsView* settingsPageOnScreen(const SimWindow& window);

CommandError chooseMode(SimWindow& window, const std::string& key, ItemMode mode);
CommandError chooseAutoHide(SimWindow& window, std::int64_t seconds);
CommandError chooseNewAppMode(SimWindow& window, ItemMode mode);
// A shortcut recorder: pressed, it records the next key press; its clear button, shown while
// a shortcut is set.
CommandError pressRecorder(SimWindow& window, ShortcutAction action);
CommandError pressClearShortcut(SimWindow& window, ShortcutAction action);
CommandError flipSwitch(SimWindow& window, SettingsSwitch which, bool on);
CommandError pressPermissionButton(SimWindow& window, Permission permission,
                                   PermissionButton button);
CommandError pressRefresh(SimWindow& window);
// May block in the uninstaller's confirmation alert until it is answered.
CommandError pressUninstall(SimWindow& window);
CommandError openLink(SimWindow& window, std::size_t index);

}  // namespace tuckly::sim
