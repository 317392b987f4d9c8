/*
 * Makes a uniquely named temporary folder and deletes its contents, first giving back owner
 * permissions; errors during clean-up are ignored, so it does not stop on them.
 */
#include "sim/process/scratch_folder.h"

#include <cstdlib>
#include <system_error>

namespace tuckly::sim {

namespace fs = std::filesystem;

namespace {

// Folders a test or an app made unreadable or unwritable would stop remove_all halfway.
void giveBackOwnerPermissions(const fs::path& folder) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // The permission is added before the iterator moves on, because moving on is what opens
        // the folder. Links are skipped, as changing one would change its target.
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / (prefix + "-XXXXXX")).string();
    // On failure path_ stays empty, which makes the destructor and emptied() do nothing.
    if (ec || ::mkdtemp(pattern.data()) == nullptr)
        return;
    path_ = fs::canonical(pattern, ec);
    if (ec)
        path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty())
        return;
    std::error_code ec;
    giveBackOwnerPermissions(path_);
    fs::remove_all(path_, ec);
}

const fs::path& ScratchFolder::emptied() {
    if (path_.empty())
        return path_;
    std::error_code ec;
    giveBackOwnerPermissions(path_);
    for (const auto& entry : fs::directory_iterator(path_, ec))
        fs::remove_all(entry.path(), ec);
    return path_;
}

}  // namespace tuckly::sim
