#include "sim/files/sim_file_manager.h"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "sim/model/app_registry.h"

namespace tuckly::sim {

namespace fs = std::filesystem;

namespace {

std::string lastComponent(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const std::size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

PlatformError error(std::string text) {
    return PlatformError{std::move(text)};
}

// "Name.ext" -> "Name 2.ext", "Name 3.ext", ... until one is free in the folder.
fs::path freeNameIn(const fs::path& folder, const fs::path& name) {
    std::error_code ignored;
    fs::path candidate = folder / name;
    if (!fs::exists(fs::symlink_status(candidate, ignored)))
        return candidate;
    const std::string stem = name.stem().string();
    const std::string extension = name.extension().string();
    for (int n = 2;; ++n) {
        candidate = folder / (stem + " " + std::to_string(n) + extension);
        if (!fs::exists(fs::symlink_status(candidate, ignored)))
            return candidate;
    }
}

bool existsNoFollow(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

}  // namespace

std::string displayName(const std::string& path) {
    std::string name = lastComponent(path);
    constexpr std::string_view kApp = ".app";
    if (name.size() > kApp.size() &&
        name.compare(name.size() - kApp.size(), kApp.size(), kApp) == 0)
        name.resize(name.size() - kApp.size());
    return name;
}

bool isWritableFolder(const fs::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return (info.st_mode & S_IWUSR) != 0 && ::access(folder.c_str(), W_OK) == 0;
}

std::optional<PlatformError> moveToTrash(Desktop& desktop, const std::string& path) {
    const std::string name = displayName(path);
    auto resolved = desktop.sandbox().resolve(path);
    if (auto* reason = std::get_if<std::string>(&resolved))
        return error("“" + name + "” couldn’t be moved to the Trash because " + *reason + ".");
    const fs::path real = std::get<fs::path>(resolved);
    if (desktop.faults().trashFails || !isWritableFolder(real.parent_path()))
        return error("“" + name +
                     "” couldn’t be moved to the Trash because you don’t have permission to "
                     "access it.");
    if (!existsNoFollow(real))
        return error("The file “" + name + "” doesn’t exist.");

    const std::string trash = desktop.home() + "/.Trash";
    if (!desktop.sandbox().createFolder(trash))
        return error("“" + name + "” couldn’t be moved to the Trash because the Trash is missing.");
    const fs::path trashFolder = *desktop.sandbox().realPath(trash);
    std::error_code failure;
    fs::rename(real, freeNameIn(trashFolder, real.filename()), failure);
    if (failure)
        return error("“" + name + "” couldn’t be moved to the Trash: " + failure.message() + ".");
    return std::nullopt;
}

bool SimFileManager::fileExists(const std::string& path) {
    auto real = desktop_.sandbox().realPath(path);
    std::error_code ignored;
    return real && fs::exists(*real, ignored);
}

std::optional<PlatformError> SimFileManager::trashItem(const std::string& path) {
    return moveToTrash(desktop_, path);
}

std::optional<PlatformError> SimFileManager::copyItem(const std::string& from,
                                                      const std::string& to) {
    const std::string name = displayName(from);
    const std::string folderName = lastComponent(parentFolder(to));

    auto source = desktop_.sandbox().resolve(from);
    if (auto* reason = std::get_if<std::string>(&source))
        return error("“" + name + "” couldn’t be copied because " + *reason + ".");
    auto destination = desktop_.sandbox().resolve(to);
    if (auto* reason = std::get_if<std::string>(&destination))
        return error("“" + name + "” couldn’t be copied because " + *reason + ".");
    const fs::path realFrom = std::get<fs::path>(source);
    const fs::path realTo = std::get<fs::path>(destination);

    if (!existsNoFollow(realFrom))
        return error("The file “" + name + "” couldn’t be opened because there is no such file.");
    std::error_code ignored;
    if (!fs::is_directory(realTo.parent_path(), ignored))
        return error("The folder “" + folderName + "” doesn’t exist.");
    if (desktop_.faults().copyFails || !isWritableFolder(realTo.parent_path()))
        return error("“" + name +
                     "” couldn’t be copied because you don’t have permission to access “" +
                     folderName + "”.");
    if (existsNoFollow(realTo))
        return error("“" + name + "” couldn’t be copied to “" + folderName +
                     "” because an item with the same name already exists.");
    if (realTo == realFrom || realTo.string().starts_with(realFrom.string() + "/"))
        return error("“" + name + "” couldn’t be copied into itself.");

    std::error_code failure;
    fs::copy(realFrom, realTo, fs::copy_options::recursive | fs::copy_options::copy_symlinks,
             failure);
    if (failure) {
        fs::remove_all(realTo, ignored);  // it did not exist before: leave nothing half-copied
        return error("“" + name + "” couldn’t be copied: " + failure.message() + ".");
    }
    return std::nullopt;
}

std::optional<PlatformError> SimFileManager::moveItem(const std::string& from,
                                                      const std::string& to) {
    const std::string name = displayName(from);
    const std::string folderName = lastComponent(parentFolder(to));
    auto source = desktop_.sandbox().resolve(from);
    if (auto* reason = std::get_if<std::string>(&source))
        return error("“" + name + "” couldn’t be moved because " + *reason + ".");
    auto destination = desktop_.sandbox().resolve(to);
    if (auto* reason = std::get_if<std::string>(&destination))
        return error("“" + name + "” couldn’t be moved because " + *reason + ".");
    const fs::path realFrom = std::get<fs::path>(source);
    const fs::path realTo = std::get<fs::path>(destination);

    if (!existsNoFollow(realFrom))
        return error("The file “" + name + "” doesn’t exist.");
    if (desktop_.faults().renameFails || !isWritableFolder(realFrom.parent_path()) ||
        !isWritableFolder(realTo.parent_path()))
        return error("“" + name +
                     "” couldn’t be moved because you don’t have permission to "
                     "access “" +
                     folderName + "”.");
    if (existsNoFollow(realTo))
        return error("“" + name + "” couldn’t be moved to “" + folderName +
                     "” because an item with the same name already exists.");
    std::error_code failure;
    fs::rename(realFrom, realTo, failure);
    if (failure)
        return error("“" + name + "” couldn’t be moved: " + failure.message() + ".");
    return std::nullopt;
}

std::optional<PlatformError> SimFileManager::removeItem(const std::string& path) {
    const std::string name = displayName(path);
    auto resolved = desktop_.sandbox().resolve(path);
    if (auto* reason = std::get_if<std::string>(&resolved))
        return error("“" + name + "” couldn’t be removed because " + *reason + ".");
    const fs::path real = std::get<fs::path>(resolved);
    if (real == desktop_.sandbox().root())
        return error("“/” couldn’t be removed.");
    if (!existsNoFollow(real))
        return error("The file “" + name + "” doesn’t exist.");
    if (!isWritableFolder(real.parent_path()))
        return error("“" + name +
                     "” couldn’t be removed because you don’t have permission to "
                     "access it.");
    std::error_code failure;
    fs::remove_all(real, failure);
    if (failure)
        return error("“" + name + "” couldn’t be removed: " + failure.message() + ".");
    return std::nullopt;
}

std::optional<FileIdentity> SimFileManager::fileIdentity(const std::string& path) {
    const auto real = desktop_.sandbox().realPath(path);
    struct stat info {};
    if (!real || ::stat(real->c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                        static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace tuckly::sim
