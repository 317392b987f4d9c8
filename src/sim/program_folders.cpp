#include "sim/program_folders.h"

#include <system_error>

namespace tuckly::sim {

namespace fs = std::filesystem;

std::optional<fs::path> findProgramFolder(const fs::path& executable, const std::string& name,
                                          const fs::path& inSourceTree, const fs::path& marker) {
    const fs::path folder = executable.parent_path();
    const fs::path candidates[] = {
        folder / name,
        folder / ".." / "share" / "tuckly" / name,
        inSourceTree,
    };
    for (const fs::path& candidate : candidates) {
        std::error_code error;
        if (fs::exists(candidate / marker, error))
            return fs::weakly_canonical(candidate, error);
    }
    return std::nullopt;
}

fs::path currentExecutable() {
    std::error_code error;
    fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : path;
}

}  // namespace tuckly::sim
