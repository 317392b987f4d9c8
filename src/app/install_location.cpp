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

    if (platform.fileManager.fileExists(kMoveDestination)) {
        if (auto error = platform.fileManager.trashItem(kMoveDestination)) {
            showMoveError(platform, *error);
            return;
        }
    }
    // The running bundle is copied, not moved: a disk image or download stays as it was.
    if (auto error =
            platform.fileManager.copyItem(platform.bundle.bundlePath(), kMoveDestination)) {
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
