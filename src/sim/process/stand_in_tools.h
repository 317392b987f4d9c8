#pragma once

// The simulated Mac's own command-line tools, placed in the sandbox as small shell scripts for
// a sandboxed shell to call:
//
//   /usr/bin/defaults   "defaults delete <domain>" removes the domain's property list,
//                       $HOME/Library/Preferences/<domain>.plist; exit status 1 when it is
//                       absent. Nothing else of defaults is simulated.
//   /usr/bin/tccutil    "tccutil reset <service> [<bundle id>]" for "Accessibility" and
//                       "ScreenCapture" (anything else: exit status 1) appends the reset to a
//                       record inside the sandbox; the simulator takes the records from there
//                       and applies them to its permissions (takeRecordedResets).
//   /bin/ps             "ps -p <pid>": exit status 0 while the simulated process runs (its
//                       record in kProcessRecordFolder exists), else 1. Mounted over the
//                       host's ps, which cannot see simulated processes. Nothing else of ps is
//                       simulated.
//
// Installing never writes through a link: a path of the sandbox that should be a folder and is
// a link or a file makes the installation fail, and a link or other item where a script goes is
// replaced.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sim/process/permission_reset.h"

namespace tuckly::sim {

inline constexpr const char* kStandInFolder = "/usr/bin";  // inside the sandbox
inline constexpr const char* kResetRecordPath = "/private/var/db/TCC/resets";
inline constexpr const char* kProcessRecordFolder = "/private/var/run/simulated-processes";
// Where the ps stand-in lies in the sandbox, and where the sandboxed shell finds it.
inline constexpr const char* kPsStandInPath = "/usr/libexec/simulated/ps";
inline constexpr const char* kPsPath = "/bin/ps";

// Writes the scripts and prepares the record's folder. None on success, else why it failed.
std::optional<std::string> installStandInTools(const std::filesystem::path& sandboxRoot);

// Marks a simulated process as running (or no longer) for the ps stand-in. Quietly does
// nothing when the record cannot be written.
void recordProcess(const std::filesystem::path& sandboxRoot, int pid, bool running);

// The resets recorded since the last call, in order, removing them from the record.
// Unreadable lines are dropped.
std::vector<PermissionReset> takeRecordedResets(const std::filesystem::path& sandboxRoot);

// Creates root/relative folder by folder, refusing to pass through a link or a file, so that
// nothing is ever created outside root. None on success, else why it failed.
std::optional<std::string> makeFoldersInside(const std::filesystem::path& root,
                                             const std::filesystem::path& relative);

}  // namespace tuckly::sim
