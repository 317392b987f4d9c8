#pragma once

// Where Tuckly's bundle resources (the .lproj folders) are for the simulated Mac (see
// program_folders.h): a folder counts only when it holds en.lproj.

#include <filesystem>
#include <optional>

#include "sim/program_folders.h"

namespace tuckly::sim {

std::optional<std::filesystem::path> findBundleResources(const std::filesystem::path& executable);

}  // namespace tuckly::sim
