#pragma once

// Where the simulator page's files are: next to the program (the build copies them there),
// where `cmake --install` puts them (../share/tuckly/web), or in the source tree it was built
// from. A folder counts only when it holds index.html.

#include <filesystem>
#include <optional>

namespace tuckly::sim {

std::optional<std::filesystem::path> findWebRoot(const std::filesystem::path& executable);

// The running program's own path (/proc/self/exe); empty when the system does not say.
std::filesystem::path currentExecutable();

}  // namespace tuckly::sim
