/*
 * Carries out a press or a choice on a window's Settings page by calling the matching method of
 * the hosted SettingsView. Most functions pass a lambda to onPage, which first checks the window
 * and then hands over the live view together with the page as last drawn. The lambda looks for the
 * control on the drawn page and only then acts on the view, so a refusal leaves the view
 * untouched. A refusal is returned as the reason in words, success as nullopt.
 */
#include "sim/windows/settings_controls.h"

#include <algorithm>
#include <variant>

#include "sim/windows/sim_windows.h"

namespace tuckly::sim {

namespace {

// Visibility is tested here first so that a hidden window gets its own reason.
// settingsPageOnScreen repeats the test, so by the last return the window is visible and only its
// content can be at fault.
std::variant<SettingsView*, std::string> page(const SimWindow& window) {
    if (!window.isVisible())
        return "the window \"" + window.title() + "\" is not on screen";
    if (SettingsView* view = settingsPageOnScreen(window))
        return view;
    return "the window \"" + window.title() + "\" does not show the Settings page";
}

// Runs act on the view and the page as the window shows it (what a person can see and reach)
// when the window shows one, else answers why not.
template <class Act>
CommandError onPage(const SimWindow& window, Act act) {
    auto found = page(window);
    if (auto* why = std::get_if<std::string>(&found))
        return *why;
    // Both dereferences hold because page() yields a view only after settingsPageOnScreen has
    // found a drawn page. An act must finish reading drawn before it calls the view: a change in
    // the view makes the window draw again.
    return act(*std::get<SettingsView*>(found), *window.drawnSettingsPage());
}

}  // namespace

SettingsView* settingsPageOnScreen(const SimWindow& window) {
    if (!window.isVisible() || !window.drawnSettingsPage())
        return nullptr;
    // The pointer is borrowed from the window's content view. A caller that needs the view beyond
    // the window's life must take a share of its own, as pressUninstall does.
    return dynamic_cast<SettingsView*>(window.contentView().get());
}

CommandError chooseMode(SimWindow& window, const std::string& key, ItemMode mode) {
    return onPage(window, [&](SettingsView& view, const SettingsPage& drawn) -> CommandError {
        const auto& rows = drawn.apps;
        const bool listed =
            std::any_of(rows.begin(), rows.end(),
                        [&](const SettingsPage::AppRow& row) { return row.key == key; });
        // An empty list refuses every key. Only the key is checked here; the mode goes to the view
        // as given.
        if (!listed)
            return "the list has no row for \"" + key + "\"";
        view.chooseMode(key, mode);
        return std::nullopt;
    });
}

CommandError chooseAutoHide(SimWindow& window, std::int64_t seconds) {
    return onPage(window, [&](SettingsView& view, const SettingsPage& drawn) -> CommandError {
        const auto& options = drawn.autoHideOptions;
        // The match is exact, with no rounding to the nearest option. The drawn options decide,
        // while the numbers in the message below are fixed text that has to be kept in step with
        // them.
        const bool offered = std::any_of(
            options.begin(), options.end(),
            [&](const SettingsPage::AutoHideOption& option) { return option.seconds == seconds; });
        if (!offered)
            return "\"Auto-hide after\" offers 0, 5, 10, 30 or 60 seconds, not " +
                   std::to_string(seconds);
        view.chooseAutoHide(seconds);
        return std::nullopt;
    });
}

CommandError chooseNewAppMode(SimWindow& window, ItemMode mode) {
    return onPage(window, [&](SettingsView& view, const SettingsPage& drawn) -> CommandError {
        const auto& options = drawn.newAppOptions;
        const bool offered = std::any_of(
            options.begin(), options.end(),
            [&](const SettingsPage::ModeOption& option) { return option.mode == mode; });
        if (!offered)
            return "\"New menu-bar apps\" offers \"shown\" or \"toggled\", not \"" +
                   rawValue(mode) + "\"";
        view.chooseNewAppMode(mode);
        return std::nullopt;
    });
}

CommandError pressRecorder(SimWindow& window, ShortcutAction action) {
    return onPage(window, [&](SettingsView& view, const SettingsPage&) -> CommandError {
        view.beginRecording(action);
        return std::nullopt;
    });
}

CommandError pressClearShortcut(SimWindow& window, ShortcutAction action) {
    return onPage(window, [&](SettingsView& view, const SettingsPage& drawn) -> CommandError {
        // The action's numeric value is the recorder's position, so the drawn shortcuts must stay
        // in the order of ShortcutAction.
        const auto& recorder = drawn.shortcuts.at(static_cast<std::size_t>(action));
        if (recorder.shortcut.empty())
            return "\"" + recorder.title + "\" has no shortcut to clear";
        view.clearShortcut(action);
        return std::nullopt;
    });
}

CommandError flipSwitch(SimWindow& window, SettingsSwitch which, bool on) {
    return onPage(window, [&](SettingsView& view, const SettingsPage&) -> CommandError {
        // Sets the switch to the given position rather than toggling it, so repeating a call asks
        // for the same state. The else branch takes every value but hideOnLaunch, so a new switch
        // needs a branch of its own.
        if (which == SettingsSwitch::hideOnLaunch)
            view.setHideOnLaunch(on);
        else
            view.setLaunchAtLogin(on);
        return std::nullopt;
    });
}

CommandError pressPermissionButton(SimWindow& window, Permission permission,
                                   PermissionButton button) {
    return onPage(window, [&](SettingsView& view, const SettingsPage& drawn) -> CommandError {
        const auto& rows = drawn.permissionRows;
        const bool shown = std::any_of(
            rows.begin(), rows.end(),
            [&](const SettingsPage::PermissionRow& row) { return row.permission == permission; });
        if (!shown)
            return std::string(permission == Permission::accessibility ? "the Accessibility"
                                                                       : "the Screen Recording") +
                   " row is not shown: the permission is granted";
        if (button == PermissionButton::allow)
            view.allow(permission);
        else
            view.recheck(permission);
        return std::nullopt;
    });
}

CommandError pressRefresh(SimWindow& window) {
    return onPage(window, [](SettingsView& view, const SettingsPage&) -> CommandError {
        view.refreshList();
        return std::nullopt;
    });
}

CommandError pressUninstall(SimWindow& window) {
    // The view is kept alive through the confirmation's modal loop, whatever the app does.
    auto found = page(window);
    if (auto* why = std::get_if<std::string>(&found))
        return *why;
    std::shared_ptr<SettingsView> view = std::get<SettingsView*>(found)->shared_from_this();
    // The window is not read after this call, because it may have been closed and released while
    // the alert was up. The nullopt below says that the button was pressed, not how the alert was
    // answered.
    view->uninstallTapped();
    return std::nullopt;
}

CommandError openLink(SimWindow& window, std::size_t index) {
    return onPage(window, [&](SettingsView& view, const SettingsPage& drawn) -> CommandError {
        const std::size_t count = drawn.links.size();
        // Rows count from zero: with 3 links, 0 to 2 are accepted and 3 is refused.
        if (index >= count)
            return "\"More apps by Quillmoor\" has " + std::to_string(count) + " rows; no row " +
                   std::to_string(index);
        view.openLink(index);
        return std::nullopt;
    });
}

}  // namespace tuckly::sim
