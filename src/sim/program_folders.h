#pragma once

// The folders the simulator ships beside its program (the page's files, Tuckly's bundle
// resources): next to the program, where `cmake --install` puts them (../share/tuckly/NAME),
// or in the source tree it was built from. A folder counts only when it holds its marker.

#include <filesystem>
#include <optional>
#include <string>

namespace tuckly::sim {

std::optional<std::filesystem::path> findProgramFolder(const std::filesystem::path& executable,
                                                       const std::string& name,
                                                       const std::filesystem::path& inSourceTree,
                                                       const std::filesystem::path& marker);

// The running program's own path (/proc/self/exe); empty when the system does not say.
std::filesystem::path currentExecutable();

}  // namespace tuckly::sim
