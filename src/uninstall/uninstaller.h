#pragma once

// Removing the app: after one confirmation it gives back every hidden item, turns off launch at
// login, resets its two privacy permissions, starts the shell that deletes its settings and
// folders once the app has quit, asks for its bundle to go to the Trash and quits.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/error.h"

namespace tuckly {

struct Platform;
class Bundle;
class ProcessLauncher;
class StatusController;

// The app's own bundle identifier, used whenever the main bundle does not give a usable one.
inline constexpr const char* kBuiltInBundleIdentifier = "com.quillmoor.tuckly";

inline constexpr const char* kTccutilPath = "/usr/bin/tccutil";
inline constexpr const char* kShellPath = "/bin/sh";

// The main bundle's identifier, or kBuiltInBundleIdentifier when it has none usable.
std::string uninstallBundleIdentifier(const Bundle& bundle);

// Starts executable with its output discarded, waits for it and returns its exit status, or -1
// when it could not be started. Blocks the calling thread.
int runTool(ProcessLauncher& launcher, const std::string& executable,
            const std::vector<std::string>& arguments);

// The whole flow. status may be gone already; then the restriction step is skipped. Returns
// once the confirmation is answered and the Trash request is made; quitting follows when the
// Trash operation reports back. Main thread.
void uninstall(const std::weak_ptr<StatusController>& status, Platform& platform);

// Shows the failure alert when the Trash operation failed, then terminates the app. Main
// thread.
void finishUninstall(const std::optional<PlatformError>& error, Platform& platform);

}  // namespace tuckly
