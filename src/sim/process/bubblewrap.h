#pragma once

// Running a real program with a sandbox folder as its whole disk, through bubblewrap.
//
// Inside, the sandbox's own top-level items appear at "/" (writable), beside the system's
// folders: the real /usr/bin read-only at /bin (so /bin/sh, /bin/rm and /bin/sleep are the
// system's own), the libraries read-only, the sandbox's /usr/bin (the stand-in tools) read-only
// at /usr/bin, and a fresh /dev, /proc and /tmp. Top-level items of the sandbox named like those
// system folders are not shown. The program runs without capabilities, in new namespaces of
// every kind and a session of its own, with only PATH and HOME in its environment, so it can
// neither see nor change anything outside the sandbox.
//
// The sandbox's items are mounted one by one on bubblewrap's own empty root instead of making
// the sandbox the root itself: that way bubblewrap creates its mount points on that empty root,
// never inside the sandbox, and a sandbox may hold items such as a real "lib" folder.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tuckly::sim {

inline constexpr const char* kBubblewrapPath = "/usr/bin/bwrap";

// The sandbox folder as it will be used: absolute, without links, an existing folder, and
// neither the real root nor overlapping the system folders that are mounted beside it. None
// (with error set) otherwise.
std::optional<std::filesystem::path> usableSandboxRoot(const std::filesystem::path& folder,
                                                       std::string& error);

// bubblewrap's arguments for running program (an absolute path inside the sandbox) with its
// arguments, HOME set to home. sandboxRoot must come from usableSandboxRoot.
std::vector<std::string> bubblewrapArguments(const std::filesystem::path& sandboxRoot,
                                             const std::string& home, const std::string& program,
                                             const std::vector<std::string>& arguments);

// Proves on a throwaway sandbox that bubblewrap at bubblewrap runs a shell with the sandbox as
// its disk, the real disk out of sight and the system folders read-only. None when it does,
// else why not.
std::optional<std::string> checkBubblewrap(const std::filesystem::path& bubblewrap);

}  // namespace tuckly::sim
