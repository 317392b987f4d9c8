#include "sim/process/system_folders.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace tuckly::sim {

namespace fs = std::filesystem;

namespace {

// The system folders mounted into every sandbox, read-only.
constexpr std::array<const char*, 3> kSystemFolders = {"/usr/bin", "/usr/lib", "/usr/lib64"};

// True when inner is outer or lies inside it (both absolute and without links).
bool isWithin(const fs::path& inner, const fs::path& outer) {
    return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first ==
           outer.end();
}

}  // namespace

std::optional<std::string> systemFolderConflict(const fs::path& root) {
    if (root == root.root_path())
        return "is the real disk's root";
    std::error_code ec;
    for (const char* system : kSystemFolders) {
        const fs::path systemFolder = fs::weakly_canonical(system, ec);
        if (isWithin(root, systemFolder) || isWithin(systemFolder, root))
            return std::string("overlaps the system folder ") + system;
    }
    return std::nullopt;
}

}  // namespace tuckly::sim
