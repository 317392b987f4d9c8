#pragma once

// The real disk's folders that no simulated disk may be or hold: its root and the system
// folders every sandbox mounts read-only beside its own (/usr/bin, /usr/lib, /usr/lib64).

#include <filesystem>
#include <optional>
#include <string>

namespace tuckly::sim {

// Why a folder (absolute, without links) cannot hold a disk of the simulated Mac ("is the real
// disk's root", "overlaps the system folder /usr/bin"); none when it can.
std::optional<std::string> systemFolderConflict(const std::filesystem::path& root);

}  // namespace tuckly::sim
