#pragma once

// A fresh, empty folder under the system's temporary folder, removed with everything in it
// when this goes away (links inside are removed, never followed).

#include <filesystem>
#include <string>

namespace tuckly::sim {

class ScratchFolder {
  public:
    // Empty path() when no folder could be made.
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Absolute and without links.
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace tuckly::sim
