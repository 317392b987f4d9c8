#pragma once

// The disk of the simulated Mac: a real folder (the root) standing for "/". Absolute simulated
// paths map to <root>/...; a path that would leave the root, through ".." or through a
// symbolic link, is refused and never touched.

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace tuckly::sim {

class Sandbox {
  public:
    // Creates the root folder when missing.
    explicit Sandbox(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // The real path for an absolute simulated path, or a reason why it is refused: not
    // absolute, leaves the root, or runs through a link that leads outside.
    std::variant<std::filesystem::path, std::string> resolve(const std::string& path) const;
    std::optional<std::filesystem::path> realPath(const std::string& path) const;

    // Creates a folder (and its parents) inside the sandbox; false when refused or failed.
    bool createFolder(const std::string& path) const;

  private:
    std::filesystem::path root_;  // canonical
};

// The lexically normal form of an absolute path ("/a/./b/../c" -> "/a/c"); none when it is not
// absolute or ".." climbs above "/".
std::optional<std::string> normalizedAbsolutePath(const std::string& path);

}  // namespace tuckly::sim
