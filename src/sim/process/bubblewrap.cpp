#include "sim/process/bubblewrap.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "sim/process/scratch_folder.h"
#include "sim/process/spawned_process.h"
#include "sim/process/stand_in_tools.h"
#include "sim/process/system_folders.h"
#include "uninstall/cleanup_command.h"

namespace tuckly::sim {

namespace fs = std::filesystem;

namespace {

// Top-level names that belong to the system inside the sandbox.
constexpr std::array<std::string_view, 7> kReservedNames = {"bin",  "dev", "lib", "lib64",
                                                            "proc", "tmp", "usr"};

bool isReserved(std::string_view name) {
    return std::find(kReservedNames.begin(), kReservedNames.end(), name) != kReservedNames.end();
}

constexpr auto kCheckTimeout = std::chrono::seconds(10);

}  // namespace

std::optional<fs::path> usableSandboxRoot(const fs::path& folder, std::string& error) {
    if (folder.empty() || !folder.is_absolute()) {
        error = "the sandbox folder \"" + folder.string() + "\" is not an absolute path";
        return std::nullopt;
    }
    std::error_code ec;
    const fs::path root = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(root)) {
        error = "the sandbox folder " + folder.string() + " is not an existing folder";
        return std::nullopt;
    }
    if (auto conflict = systemFolderConflict(root)) {
        error = "the sandbox folder " + folder.string() + " " + *conflict;
        return std::nullopt;
    }
    return root;
}

std::vector<std::string> bubblewrapArguments(const fs::path& sandboxRoot, const std::string& home,
                                             const std::string& program,
                                             const std::vector<std::string>& arguments) {
    // clang-format off
    std::vector<std::string> args = {
        "--unshare-all",
        "--cap-drop", "ALL",
        "--new-session",
        "--clearenv",
        "--setenv", "PATH", "/usr/bin:/bin",
        "--setenv", "HOME", home,
    };
    // clang-format on

    std::vector<fs::path> items;
    std::error_code ec;
    for (fs::directory_iterator it(sandboxRoot, ec), end; !ec && it != end; it.increment(ec))
        items.push_back(it->path());
    std::sort(items.begin(), items.end());
    for (const auto& item : items) {
        const std::string name = item.filename().string();
        if (isReserved(name))
            continue;
        const auto status = fs::symlink_status(item, ec);
        const std::string inside = "/" + name;
        if (fs::is_symlink(status)) {
            // Recreated as a link, so it resolves inside the sandbox, never on the real disk.
            const fs::path target = fs::read_symlink(item, ec);
            if (!ec)
                args.insert(args.end(), {"--symlink", target.string(), inside});
        } else if (fs::is_directory(status) || fs::is_regular_file(status)) {
            args.insert(args.end(), {"--bind", item.string(), inside});
        }
    }

    const std::string standIns = (sandboxRoot / fs::path(kStandInFolder).relative_path()).string();
    // clang-format off
    args.insert(args.end(), {
        "--ro-bind", "/usr/bin", "/bin",
        "--ro-bind", "/usr/lib", "/usr/lib",
        "--ro-bind-try", "/usr/lib64", "/usr/lib64",
        "--symlink", "usr/lib", "/lib",
        "--symlink", "usr/lib64", "/lib64",
        "--ro-bind", standIns, kStandInFolder,
        "--ro-bind", (sandboxRoot / fs::path(kPsStandInPath).relative_path()).string(), kPsPath,
        "--dev", "/dev",
        "--proc", "/proc",
        "--tmpfs", "/tmp",
        "--chdir", "/",
        program,
    });
    // clang-format on
    args.insert(args.end(), arguments.begin(), arguments.end());
    return args;
}

std::optional<std::string> checkBubblewrap(const fs::path& bubblewrap) {
    if (::access(bubblewrap.c_str(), X_OK) != 0)
        return "bubblewrap is not installed at " + bubblewrap.string();

    ScratchFolder scratch("tuckly-sandbox-check");
    if (scratch.path().empty())
        return "cannot create a folder for the sandbox check";
    std::string error;
    const auto root = usableSandboxRoot(scratch.path(), error);
    if (!root)
        return "sandbox check: " + error;
    std::error_code ec;
    fs::create_directory(*root / "probe", ec);
    if (auto installError = installStandInTools(*root))
        return "sandbox check: " + *installError;

    // Inside: the probe folder is there and writable, the check folder's real path is not (the
    // real disk is out of sight), and the system folders cannot be written.
    const std::string command = "echo ok >/probe/ok && test ! -e " + shellQuoted(root->string()) +
                                " && test ! -w /bin && test ! -w /usr/bin";
    auto process = SpawnedProcess::spawn(
        bubblewrap.string(), bubblewrapArguments(*root, "/", "/bin/sh", {"-c", command}), {},
        SpawnedProcess::Output::standardError, error);
    if (!process)
        return error;
    if (!process->waitUntil(std::chrono::steady_clock::now() + kCheckTimeout)) {
        process->kill();
        process->waitUntilExit();
        return "bubblewrap did not finish its self-check in time";
    }
    const int status = process->exitStatus().value_or(-1);
    std::ifstream answer(*root / "probe" / "ok");
    std::string line;
    if (status != 0 || !std::getline(answer, line) || line != "ok")
        return "bubblewrap failed its self-check (exit status " + std::to_string(status) + ")";
    return std::nullopt;
}

}  // namespace tuckly::sim
