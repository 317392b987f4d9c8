#include "machine_options.h"

#include "sim/desktop_file.h"
#include "sim/process/system_folders.h"

namespace tuckly::tool {

bool isMachineOption(const std::string& arg) {
    return arg == "--desktop" || arg == "--root";
}

std::optional<std::string> takeMachineOption(const std::vector<std::string>& args, std::size_t& i,
                                             MachineOptions& options) {
    const std::string& arg = args[i];
    if (i + 1 == args.size() || args[i + 1].empty())
        return arg + " needs a path";
    std::optional<std::filesystem::path>& target =
        arg == "--desktop" ? options.desktop : options.root;
    if (target)
        return arg + " given twice";
    target = args[++i];
    return std::nullopt;
}

std::variant<sim::DesktopConfig, std::string> desktopFor(const MachineOptions& options,
                                                         sim::DesktopConfig fallback) {
    if (!options.desktop)
        return fallback;
    auto loaded = sim::loadDesktopFile(*options.desktop);
    if (auto* message = std::get_if<std::string>(&loaded))
        return std::move(*message);
    return std::move(std::get<sim::DesktopConfig>(loaded));
}

MachineRoot::MachineRoot(const MachineOptions& options) {
    if (!options.root) {
        temporary_.emplace("tuckly-sim");
        path_ = temporary_->path();
        if (path_.empty())
            problem_ =
                "cannot create a temporary folder for the simulated disk (check TMPDIR, "
                "or name a folder with --root DIR)";
        return;
    }
    path_ = *options.root;
    // The simulated Mac writes its /Applications, /Users and /private under the root: the real
    // disk's root or a system folder would take those writes on the real disk.
    std::error_code error;
    const std::filesystem::path resolved =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path_, error), error);
    if (error)
        problem_ = "--root " + path_.string() + ": " + error.message();
    else if (auto conflict = sim::systemFolderConflict(resolved))
        problem_ = "--root " + path_.string() + " " + *conflict +
                   ": name a folder of its own for the simulated disk";
}

}  // namespace tuckly::tool
