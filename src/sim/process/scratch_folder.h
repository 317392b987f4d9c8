#pragma once

// A fresh, empty folder under the system's temporary folder, removed with everything in it
// when this goes away: links inside are removed, never followed, and folders whose owner
// permissions were taken away get them back first, so that nothing is left behind.
// The one home for temporary folders: the sandbox self-check, the tuckly-sim program without
// --root, tests, benchmarks and fuzz targets.

#include <filesystem>
#include <string>

namespace tuckly::sim {

class ScratchFolder {
  public:
    // Empty path() when no folder could be made.
    explicit ScratchFolder(const std::string& prefix = "tuckly");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Absolute and without links.
    const std::filesystem::path& path() const { return path_; }

    // Removes everything inside, for a fresh start in the same folder; returns path().
    const std::filesystem::path& emptied();

  private:
    std::filesystem::path path_;
};

}  // namespace tuckly::sim
