#pragma once

// Where the simulator page's files are (see program_folders.h): a folder counts only when it
// holds index.html.

#include <filesystem>
#include <optional>

#include "sim/program_folders.h"

namespace tuckly::sim {

std::optional<std::filesystem::path> findWebRoot(const std::filesystem::path& executable);

}  // namespace tuckly::sim
