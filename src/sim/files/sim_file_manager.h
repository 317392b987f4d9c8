#pragma once

// NSFileManager over the sandbox disk. Paths that would leave the sandbox are refused with an
// error and never touched. Error texts follow the platform's wording, e.g.
// "“Tuckly” couldn’t be copied because you don’t have permission to access “Applications”."

#include <filesystem>

#include "platform/file_manager.h"
#include "sim/model/desktop.h"

namespace tuckly::sim {

class SimFileManager final : public FileManager {
  public:
    explicit SimFileManager(Desktop& desktop) : desktop_(desktop) {}

    bool fileExists(const std::string& path) override;
    std::string homeDirectory() override { return desktop_.home(); }
    // Moves the item into <home>/.Trash, renaming it ("Name 2.app", ...) on a collision.
    std::optional<PlatformError> trashItem(const std::string& path) override;
    // Copies recursively (links are copied as links). Fails when the destination exists, its
    // folder is missing or not writable, or the copy fault is on.
    std::optional<PlatformError> copyItem(const std::string& from, const std::string& to) override;
    // Renames within the disk. Fails when the source is missing, the destination exists,
    // either folder is not writable, or the rename fault is on.
    std::optional<PlatformError> moveItem(const std::string& from, const std::string& to) override;
    // Removes the item (a folder with everything in it). Fails when it is missing or its folder
    // is not writable.
    std::optional<PlatformError> removeItem(const std::string& path) override;
    // The device and inode of the real file, links followed.
    std::optional<FileIdentity> fileIdentity(const std::string& path) override;

  private:
    Desktop& desktop_;
};

// Moves a real path into the sandbox's Trash; the error's description when it fails.
std::optional<PlatformError> moveToTrash(Desktop& desktop, const std::string& path);

// The name Finder shows for a path: the last component, without ".app".
std::string displayName(const std::string& path);

// Whether the simulated user may write into a real folder: it must grant write permission in
// its mode bits (so a read-only folder stays read-only when the simulator runs as root).
bool isWritableFolder(const std::filesystem::path& folder);

}  // namespace tuckly::sim
