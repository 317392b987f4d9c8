#pragma once

// The shell command that outlives the app at uninstall: once the app's process has exited (so
// that it can no longer write its settings back; at most 10 s), it deletes the app's user defaults
// domain and its three per-application folders under the home folder. Every path and the identifier
// enter the command as one single-quoted word each, so no home folder or identifier can change what
// the command does.

#include <sys/types.h>

#include <string>

namespace tuckly {

// True for a reverse-DNS identifier as bundles carry it: dot-separated, non-empty parts of
// letters, digits and hyphens. Anything else ("", ".", "..", a slash) could make the cleanup
// paths address a parent folder, so it must never enter the command.
bool isUsableBundleIdentifier(const std::string& identifier);

// value as exactly one shell word: each ' becomes '\'' (close the quote, an escaped quote,
// reopen) and the whole is wrapped in single quotes.
std::string shellQuoted(const std::string& value);

// A wait while "/bin/ps -p <appPid>" finds the process (checked every 0.1 s, 100 times at
// most), then "/usr/bin/defaults delete <id> 2>/dev/null; /bin/rm -rf <saved state> <caches>
// <web storage>", each operand quoted. homeFolder has no trailing slash.
std::string cleanupCommand(const std::string& bundleIdentifier, const std::string& homeFolder,
                           pid_t appPid);

}  // namespace tuckly
