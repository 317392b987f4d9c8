#pragma once

// Where the app runs from. The system applies the restricted menu-bar mode only to apps in the
// Applications folder, so the app refuses to hide anywhere else and offers to move itself there.

#include <string>
#include <string_view>

namespace tuckly {

struct Platform;
class Bundle;

inline constexpr const char* kApplicationsFolder = "/Applications";
inline constexpr const char* kMoveDestination = "/Applications/Tuckly.app";
// From launch to the move prompt when the app starts outside the Applications folder.
inline constexpr double kMovePromptDelaySeconds = 0.6;

// The path without its last component, as NSString's stringByDeletingLastPathComponent.
std::string deletingLastPathComponent(std::string_view path);

// True exactly when the bundle's folder is "/Applications": a plain comparison, so a subfolder
// such as "/Applications/Utilities" is outside, and links or letter case are not resolved.
bool isInApplicationsFolder(const Bundle& bundle);

// Asks to move the app into the Applications folder; on "Move and Relaunch" copies the bundle
// to kMoveDestination (an older copy goes to the Trash first), opens the copy as a new instance
// and terminates this one once the open request has answered. Modal; main thread.
void offerMoveToApplications(Platform& platform);

}  // namespace tuckly
