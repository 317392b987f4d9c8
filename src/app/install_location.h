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
// Where the copy is made before it takes the destination's place, beside it on the same volume.
inline constexpr const char* kMoveStagingPath = "/Applications/.Tuckly.app.moving";
// From launch to the move prompt when the app starts outside the Applications folder.
inline constexpr double kMovePromptDelaySeconds = 0.6;

// The path without its last component, as NSString's stringByDeletingLastPathComponent.
std::string deletingLastPathComponent(std::string_view path);

// True when the bundle's folder is "/Applications", compared as text. The system keeps an
// allowed app's items on the bar only for that literal folder: reached through a link or in
// another letter case, the app would hide its own toggle. A subfolder such as
// "/Applications/Utilities" is outside.
bool isInApplicationsFolder(const Bundle& bundle);

// Asks to move the app into the Applications folder. On "Move and Relaunch": when the running
// bundle already is "/Applications/Tuckly.app" (reached by another path), opens that as a new
// instance and quits, copying and trashing nothing. Otherwise copies the bundle beside
// kMoveDestination, puts an older copy in the Trash and the new one in its place, opens it as
// a new instance and terminates this one once the open request has answered. A failed step
// takes the new copy back and leaves the older copy where it was; when the last step fails
// after the older copy went to the Trash, the alert says so. The running bundle is never put
// in the Trash. Modal; main thread.
void offerMoveToApplications(Platform& platform);

}  // namespace tuckly
