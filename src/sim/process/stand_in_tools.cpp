/*
 * Puts shell scripts that stand in for defaults, tccutil and ps into the sandbox, and exchanges
 * small files with them. installStandInTools makes each folder before the script that goes into
 * it, because installScript does not create a missing parent. recordProcess keeps one file per
 * running pid for the ps script to look up; in the other direction, the tccutil script appends
 * lines that takeRecordedResets reads and removes.
 */
#include "sim/process/stand_in_tools.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace tuckly::sim {

namespace fs = std::filesystem;

namespace {

// The domain must be a plain file name, as it becomes part of a path. The -L test is there because
// -e follows links: a link whose target is gone still counts as an existing domain and is removed.
constexpr const char* kDefaultsScript = R"(#!/bin/sh
# The simulated Mac's defaults: only "defaults delete <domain>" is known.
if [ "$#" -ne 2 ] || [ "$1" != delete ]; then
    echo "defaults: only 'defaults delete <domain>' is simulated" >&2
    exit 1
fi
case "$2" in
    '' | . | .. | */*)
        echo "defaults: no such domain: $2" >&2
        exit 1
        ;;
esac
plist="$HOME/Library/Preferences/$2.plist"
if [ ! -e "$plist" ] && [ ! -L "$plist" ]; then
    echo "Domain $2 does not exist" >&2
    exit 1
fi
exec /bin/rm -f -- "$plist"
)";

// A line is written even without a bundle id, and then ends in a space, as in "ScreenCapture ".
// takeRecordedResets needs that space to split the line.
constexpr const char* kTccutilScript = R"(#!/bin/sh
# The simulated Mac's tccutil: resets of the two permissions the simulator models, recorded for
# the simulator to apply.
if [ "$#" -lt 2 ] || [ "$#" -gt 3 ] || [ "$1" != reset ]; then
    echo "Usage: tccutil reset SERVICE [BUNDLE_ID]" >&2
    exit 1
fi
case "$2" in
    Accessibility | ScreenCapture) ;;
    *)
        echo "tccutil: No such service: $2" >&2
        exit 1
        ;;
esac
printf '%s %s\n' "$2" "${3-}" >>/private/var/db/TCC/resets
)";

// A pid is running exactly when a file with its number as name exists in the record folder.
// Otherwise only the heading is printed and the status is 1.
constexpr const char* kPsScript = R"script(#!/bin/sh
# The simulated Mac's ps: only "ps -p <pid>", answered from the simulator's process records.
if [ "$#" -ne 2 ] || [ "$1" != -p ]; then
    echo "ps: only 'ps -p <pid>' is simulated" >&2
    exit 1
fi
case "$2" in
    '' | *[!0-9]*)
        echo "ps: illegal process id: $2" >&2
        exit 1
        ;;
esac
echo "  PID TTY           TIME CMD"
[ -e "/private/var/run/simulated-processes/$2" ] || exit 1
echo "$2 ??         0:00.00 (simulated)"
)script";

// The leading "/" has to go, because joining an absolute path with / would drop root altogether.
// "/usr/bin/ps" becomes usr/bin/ps under root.
fs::path insideSandbox(const fs::path& root, const std::string& absolute) {
    return root / fs::path(absolute).relative_path();
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Messages name a file as the simulated Mac sees it ("/usr/bin/defaults"), never by its place
// on this machine: they end up in the simulated system log.
std::optional<std::string> installScript(const fs::path& root, const std::string& absolute,
                                         const std::string& text) {
    const fs::path path = insideSandbox(root, absolute);
    std::error_code ec;
    // The status is that of a link itself, not its target, so a link here is not a regular file
    // and gets replaced by the script.
    const auto status = fs::symlink_status(path, ec);
    if (fs::is_directory(status))
        return absolute + " is a folder";
    // Left alone when unchanged: a shell may be running it right now.
    if (!fs::is_regular_file(status) || readFile(path) != text) {
        // A new file, never written through a hard link to something else.
        fs::remove(path, ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            return "cannot write " + absolute;
    }
    // Set on each call, also when the text was unchanged, and replacing the old mode: 0755, so
    // that the script can be run.
    fs::permissions(path,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    ec);
    if (ec)
        return "cannot make " + absolute + " executable: " + ec.message();
    return std::nullopt;
}

}  // namespace

// Creates the missing folders of relative below root, one level at a time; root itself must exist.
// symlink_status does not follow links, so a link on the way is reported as not a folder, even if
// it points to one.
std::optional<std::string> makeFoldersInside(const fs::path& root, const fs::path& relative) {
    fs::path current = root;
    fs::path shown = "/";  // the folder as the simulated Mac sees it
    for (const auto& part : relative.relative_path()) {
        if (part == "." || part == ".." || part.empty())
            return "bad folder " + relative.string();
        current /= part;
        shown /= part;
        std::error_code ec;
        const auto status = fs::symlink_status(current, ec);
        if (!fs::exists(status)) {
            fs::create_directory(current, ec);
            if (ec)
                return "cannot create " + shown.string() + ": " + ec.message();
        } else if (!fs::is_directory(status)) {
            return shown.string() + " is not a folder";
        }
    }
    return std::nullopt;
}

std::optional<std::string> installStandInTools(const fs::path& sandboxRoot) {
    if (auto error = makeFoldersInside(sandboxRoot, kStandInFolder))
        return error;
    if (auto error = makeFoldersInside(sandboxRoot, fs::path(kResetRecordPath).parent_path()))
        return error;
    const std::string folder = kStandInFolder;
    if (auto error = installScript(sandboxRoot, folder + "/defaults", kDefaultsScript))
        return error;
    if (auto error = installScript(sandboxRoot, folder + "/tccutil", kTccutilScript))
        return error;
    if (auto error = makeFoldersInside(sandboxRoot, kProcessRecordFolder))
        return error;
    if (auto error = makeFoldersInside(sandboxRoot, fs::path(kPsStandInPath).parent_path()))
        return error;
    return installScript(sandboxRoot, kPsStandInPath, kPsScript);
}

void recordProcess(const fs::path& sandboxRoot, int pid, bool running) {
    if (makeFoldersInside(sandboxRoot, kProcessRecordFolder))
        return;
    const fs::path record = insideSandbox(sandboxRoot, kProcessRecordFolder) / std::to_string(pid);
    std::error_code ec;
    if (running)
        std::ofstream(record) << pid << '\n';
    else
        fs::remove(record, ec);
}

std::vector<PermissionReset> takeRecordedResets(const fs::path& sandboxRoot) {
    const fs::path record = insideSandbox(sandboxRoot, kResetRecordPath);
    fs::path taken = record;
    taken += ".taken";

    // Renamed first, so that a reset recorded while this one reads goes to a new record.
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(record, ec)))
        return {};
    fs::rename(record, taken, ec);
    if (ec)
        return {};

    std::vector<PermissionReset> resets;
    std::ifstream in(taken);
    for (std::string line; std::getline(in, line);) {
        // Split at the first space. In "ScreenCapture " it is at index 13, so the bundle id is
        // empty and the reset is for every app.
        const auto space = line.find(' ');
        if (space == std::string::npos)
            continue;
        // The line goes through the same parser as a direct tccutil call, so one with an unknown
        // service is dropped and the rest still count.
        if (auto reset =
                parseTccutilArguments({"reset", line.substr(0, space), line.substr(space + 1)}))
            resets.push_back(*reset);
    }
    in.close();
    fs::remove(taken, ec);
    return resets;
}

}  // namespace tuckly::sim
