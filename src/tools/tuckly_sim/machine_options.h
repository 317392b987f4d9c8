#pragma once

// What both modes of tuckly-sim take to set up the simulated Mac: "--desktop FILE" (the desktop
// file; without it the mode's own desktop) and "--root DIR" (the real folder standing for its
// disk; without it a temporary folder removed at the end of the run).

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "sim/desktop_config.h"
#include "sim/process/scratch_folder.h"

namespace tuckly::tool {

struct MachineOptions {
    std::optional<std::filesystem::path> desktop;
    std::optional<std::filesystem::path> root;
};

// "--desktop" or "--root".
bool isMachineOption(const std::string& arg);

// Reads the machine option at args[i] and its path, leaving i on the path. A message when the
// path is missing or the option was given before.
std::optional<std::string> takeMachineOption(const std::vector<std::string>& args, std::size_t& i,
                                             MachineOptions& options);

// The desktop file's desktop, or the fallback when none is named; a one-line message naming
// the file when it cannot be used.
std::variant<sim::DesktopConfig, std::string> desktopFor(const MachineOptions& options,
                                                         sim::DesktopConfig fallback);

// The folder for the simulated disk: the one named, else a temporary one that lives as long as
// this object.
class MachineRoot {
  public:
    explicit MachineRoot(const MachineOptions& options);
    const std::filesystem::path& path() const { return path_; }
    // Why there is no usable folder (a temporary one could not be made, or the one named is the
    // real disk's root or a system folder); none when there is.
    const std::optional<std::string>& problem() const { return problem_; }

  private:
    std::optional<sim::ScratchFolder> temporary_;
    std::filesystem::path path_;
    std::optional<std::string> problem_;
};

}  // namespace tuckly::tool
