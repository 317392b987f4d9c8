#include "uninstall/uninstaller.h"

#include "menubar/menu_bar_restriction.h"
#include "platform/platform.h"
#include "status/status_controller.h"
#include "uninstall/cleanup_command.h"

namespace tuckly {

namespace {

// Asks before anything changes; true only for the first button, "Uninstall". Return cancels.
bool confirmUninstall(Platform& platform) {
    auto text = [&](const char* key) { return platform.localization.localizedString(key); };
    platform.application.activateIgnoringOtherApps();
    const int answer = platform.alerts.runModal({
        .messageText = text("Uninstall Tuckly?"),
        .informativeText = text("Tuckly will quit and remove the app and its settings. The app "
                                "goes to the Trash. Everything it hid comes back. Its permissions "
                                "are removed too."),
        .buttons = {text("Uninstall"), text("Cancel")},
        .destructiveButton = 0,
        .defaultButton = 1,
    });
    return answer == kAlertFirstButtonReturn;
}

}  // namespace

std::string uninstallBundleIdentifier(const Bundle& bundle) {
    auto identifier = bundle.bundleIdentifier();
    if (identifier && isUsableBundleIdentifier(*identifier))
        return *identifier;
    return kBuiltInBundleIdentifier;
}

int runTool(ProcessLauncher& launcher, const std::string& executable,
            const std::vector<std::string>& arguments) {
    auto child = launcher.launch(executable, arguments, /*outputToNullDevice=*/true);
    if (!child)
        return -1;
    return child->waitUntilExit();
}

void uninstall(const std::weak_ptr<StatusController>& status, Platform& platform) {
    // One uninstall at a time: a second request while the first is on its way does nothing.
    if (auto controller = status.lock(); controller && controller->isStopping())
        return;
    if (!confirmUninstall(platform))
        return;

    // Everything hidden comes back, as at quit, and nothing hides it again before the app has
    // quit (the timers, the monitors, a settings change).
    if (auto controller = status.lock())
        controller->enterStoppingState();

    // Whatever the service answers, the uninstall goes on.
    platform.loginItems.unregisterApp();

    const std::string identifier = uninstallBundleIdentifier(platform.bundle);
    runTool(platform.processLauncher, kTccutilPath, {"reset", "Accessibility", identifier});
    runTool(platform.processLauncher, kTccutilPath, {"reset", "ScreenCapture", identifier});

    // Not waited for: it waits until the app has quit, so the settings it deletes stay deleted.
    platform.processLauncher.launch(
        kShellPath,
        {"-c", cleanupCommand(identifier, platform.fileManager.homeDirectory(),
                              platform.processInfo.processIdentifier())},
        /*outputToNullDevice=*/false);

    platform.workspace.recycle(
        {platform.bundle.bundlePath()}, [&platform](std::optional<PlatformError> error) {
            platform.dispatch.postMain(
                [&platform, error = std::move(error)] { finishUninstall(error, platform); });
        });
}

void finishUninstall(const std::optional<PlatformError>& error, Platform& platform) {
    if (error) {
        platform.application.activateIgnoringOtherApps();
        platform.alerts.runModal({
            .messageText =
                platform.localization.localizedString("Couldn't move Tuckly to the Trash"),
            .informativeText = platform.localization.localizedString(
                "Move Tuckly in the Applications folder to the Trash by hand."),
            .buttons = {},
            .destructiveButton = std::nullopt,
        });
    }
    platform.application.terminate();
}

}  // namespace tuckly
