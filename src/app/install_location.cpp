#include "app/install_location.h"

#include "platform/platform.h"

namespace tuckly {

namespace {

// The error alert; `note` follows the error's description when there is more to say.
void showMoveError(Platform& platform, const PlatformError& error,
                   std::optional<std::string> note = std::nullopt) {
    std::string informative = error.localizedDescription;
    if (note)
        informative += "\n\n" + *note;
    platform.application.activateIgnoringOtherApps();
    platform.alerts.runModal({
        .messageText = platform.localization.localizedString("Couldn't move the app"),
        .informativeText = std::move(informative),
        .buttons = {},
        .destructiveButton = std::nullopt,
    });
}

// Opens the copy in the Applications folder as a second instance; this one quits once the
// request has answered, whether or not the copy could be opened.
void relaunchFromDestination(Platform& platform) {
    platform.workspace.openApplication(
        kMoveDestination, /*createsNewApplicationInstance=*/true,
        [&dispatch = platform.dispatch, &application = platform.application](bool) {
            dispatch.postMain([&application] { application.terminate(); });
        });
}

}  // namespace

std::string deletingLastPathComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return "";
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

bool isInApplicationsFolder(const Bundle& bundle) {
    return deletingLastPathComponent(bundle.bundlePath()) == kApplicationsFolder;
}

void offerMoveToApplications(Platform& platform) {
    auto text = [&](const char* key) { return platform.localization.localizedString(key); };

    platform.application.activateIgnoringOtherApps();
    const int answer = platform.alerts.runModal({
        .messageText = text("Move Tuckly to the Applications folder"),
        .informativeText = text("macOS hides menu bar items only for apps in the Applications "
                                "folder. Without it, Tuckly cannot hide anything, and its own "
                                "button would disappear."),
        .buttons = {text("Move and Relaunch"), text("Not Now")},
        .destructiveButton = std::nullopt,
    });
    if (answer != kAlertFirstButtonReturn)
        return;

    FileManager& files = platform.fileManager;
    const std::string running = platform.bundle.bundlePath();
    // Reached through another path (a link to the folder, another letter case), this bundle is
    // the destination already: the system only needs it started by its own name. Copying it
    // over itself, or trashing the destination, would lose the app.
    const std::optional<FileIdentity> runningIdentity = files.fileIdentity(running);
    if (runningIdentity && runningIdentity == files.fileIdentity(kMoveDestination)) {
        relaunchFromDestination(platform);
        return;
    }

    // The running bundle is copied, not moved: a disk image or download stays as it was. The
    // copy is made beside the destination first, so that an older copy only goes once the new
    // one exists.
    if (files.fileExists(kMoveStagingPath))
        files.removeItem(kMoveStagingPath);  // left by an earlier attempt
    if (auto error = files.copyItem(running, kMoveStagingPath)) {
        showMoveError(platform, *error);
        return;
    }
    bool olderCopyTrashed = false;
    if (files.fileExists(kMoveDestination)) {
        if (auto error = files.trashItem(kMoveDestination)) {
            files.removeItem(kMoveStagingPath);
            showMoveError(platform, *error);
            return;
        }
        olderCopyTrashed = true;
    }
    if (auto error = files.moveItem(kMoveStagingPath, kMoveDestination)) {
        files.removeItem(kMoveStagingPath);
        // The Trash does not say where it put the older copy, so it cannot be put back from
        // here; the person learns where to find it.
        std::optional<std::string> note;
        if (olderCopyTrashed)
            note = platform.localization.localizedString(
                "The copy of Tuckly that was in the Applications folder is in the Trash.");
        showMoveError(platform, *error, note);
        return;
    }
    relaunchFromDestination(platform);
}

}  // namespace tuckly
