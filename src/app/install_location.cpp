#include "app/install_location.h"

#include "platform/platform.h"

namespace tuckly {

namespace {

void showMoveError(Platform& platform, const PlatformError& error) {
    platform.application.activateIgnoringOtherApps();
    platform.alerts.runModal({
        .messageText = platform.localization.localizedString("Couldn't move the app"),
        .informativeText = error.localizedDescription,
        .buttons = {},
        .destructiveButton = std::nullopt,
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

bool isInApplicationsFolder(const Bundle& bundle, FileManager& files) {
    const std::string folder = deletingLastPathComponent(bundle.bundlePath());
    if (folder == kApplicationsFolder)
        return true;
    if (folder.empty())
        return false;
    const std::optional<FileIdentity> here = files.fileIdentity(folder);
    return here && here == files.fileIdentity(kApplicationsFolder);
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
    // The destination may be this very bundle, reached by another path: it is where it belongs
    // already, and putting it in the Trash would lose the app.
    const std::optional<FileIdentity> runningIdentity = files.fileIdentity(running);
    if (runningIdentity && runningIdentity == files.fileIdentity(kMoveDestination))
        return;

    // The running bundle is copied, not moved: a disk image or download stays as it was. The
    // copy is made beside the destination first, so that an older copy only goes once the new
    // one exists.
    if (files.fileExists(kMoveStagingPath))
        files.removeItem(kMoveStagingPath);  // left by an earlier attempt
    if (auto error = files.copyItem(running, kMoveStagingPath)) {
        showMoveError(platform, *error);
        return;
    }
    if (files.fileExists(kMoveDestination)) {
        if (auto error = files.trashItem(kMoveDestination)) {
            files.removeItem(kMoveStagingPath);
            showMoveError(platform, *error);
            return;
        }
    }
    if (auto error = files.moveItem(kMoveStagingPath, kMoveDestination)) {
        showMoveError(platform, *error);
        return;
    }
    // The copy starts as a second instance; this one quits once the request has answered,
    // whether or not the copy could be opened.
    platform.workspace.openApplication(
        kMoveDestination, /*createsNewApplicationInstance=*/true,
        [&dispatch = platform.dispatch, &application = platform.application](bool) {
            dispatch.postMain([&application] { application.terminate(); });
        });
}

}  // namespace tuckly
