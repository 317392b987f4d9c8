#include "sim/serve/web_root.h"

#include <system_error>

namespace tuckly::sim {

namespace fs = std::filesystem;

std::optional<fs::path> findWebRoot(const fs::path& executable) {
    const fs::path folder = executable.parent_path();
    const fs::path candidates[] = {
        folder / "web",
        folder / ".." / "share" / "tuckly" / "web",
        fs::path(TUCKLY_WEB_ROOT),
    };
    for (const fs::path& candidate : candidates) {
        std::error_code error;
        if (fs::is_regular_file(candidate / "index.html", error))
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
