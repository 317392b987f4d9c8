#include "sim/process/scratch_folder.h"

#include <cstdlib>
#include <system_error>

namespace tuckly::sim {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / (prefix + "-XXXXXX")).string();
    if (ec || ::mkdtemp(pattern.data()) == nullptr)
        return;
    path_ = fs::canonical(pattern, ec);
    if (ec)
        path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty())
        fs::remove_all(path_, ec);
}

}  // namespace tuckly::sim
