#pragma once

// The Settings window's content: which permissions are missing, every app and system item with
// items in the menu bar and a mode chooser for each, the behaviour settings, links to the
// maker's other apps, and the buttons to refresh the list and to uninstall. A view model that a
// backend draws from page() and drives through the actions below, as a person uses the page.
//
// Every change the user makes is written to the settings store at once and announced with
// kSettingsDidChange; the view never talks to the status controller. Its state lives as long as
// the view (the window keeps it for the whole run) and is refreshed only when the view appears,
// by "Refresh list" and by the Accessibility row's "Recheck".
//
// Main thread only; the scan runs on the scan queue and its result comes back to the main
// thread, to a view that may be gone by then.
//
// The page changes only through the calls below, and each change tells the host
// (notifyChanged) once the new state is in place: the appearance, a reload (the modes at once,
// the list when the scan is back), "Recheck", a chosen mode or setting, the login item's
// read-back. The host draws the page again then; nothing else makes it look.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menubar/item_model.h"
#include "platform/dispatch.h"
#include "platform/windows.h"
#include "settings/settings.h"

namespace tuckly {

struct Platform;

// What the view needs of the menu-bar discovery, handed in so that tests can feed fixtures.
struct MenuBarAccess {
    // Runs a task on the serial queue of every Accessibility request (scanQueue).
    std::function<void(Task)> onScanQueue;
    // scanMenuBar: every app and system item with items in the menu bar, rightmost first.
    // Called on the scan queue.
    std::function<std::vector<BarApp>()> scanMenuBar;
    // AXIsProcessTrusted.
    std::function<bool()> isProcessTrusted;
    // AXIsProcessTrustedWithOptions with the prompt option: the system asks the user.
    std::function<void()> promptForTrust;
};

enum class Permission { accessibility, screenRecording };

// The system colours the page uses; faces and exact tints are the backend's.
enum class SystemColor { yellow, blue, secondary, accent };

// One of the maker's other apps.
struct MakerLink {
    std::string name;
    std::string url;
    friend bool operator==(const MakerLink&, const MakerLink&) = default;
};

// The page as it is now, top to bottom, with its texts in the user's language.
struct SettingsPage {
    struct PermissionRow {
        Permission permission = Permission::accessibility;
        std::string text;
        std::string allowTitle;    // "Allow…"
        std::string recheckTitle;  // "Recheck"
        SystemColor background = SystemColor::yellow;
        double backgroundOpacity = 0;
        friend bool operator==(const PermissionRow&, const PermissionRow&) = default;
    };
    struct ModeOption {
        ItemMode mode = ItemMode::shown;
        std::string title;
        friend bool operator==(const ModeOption&, const ModeOption&) = default;
    };
    struct AppRow {
        std::string key;  // identifies the row
        std::string name;
        Image icon;
        ItemMode mode = ItemMode::shown;  // the chooser's selection
        bool isNew = false;               // first seen within the last day
        friend bool operator==(const AppRow&, const AppRow&) = default;
    };
    struct AutoHideOption {
        int seconds = 0;
        std::string title;
        friend bool operator==(const AutoHideOption&, const AutoHideOption&) = default;
    };
    // A control that records a global shortcut: pressed, it takes the next key press with its
    // modifiers; a clear button beside it removes the shortcut.
    struct ShortcutRecorder {
        ShortcutAction action = ShortcutAction::toggleHiding;
        std::string title;     // what the shortcut does
        std::string shortcut;  // "⌃⌥H"; empty when not set
        // What the control shows: the shortcut, or its invitation to record one.
        std::string placeholder;  // "Record Shortcut", or "Type Shortcut" while recording
        bool isRecording = false;
        // Next to the control: why the last key press was not taken, or that the system
        // refused the stored shortcut. Empty when all is well.
        std::string problem;
        std::string clearTitle;  // the clear button's label; the button shows while set
        // What the recorder's button says (the shortcut, else the placeholder) and what
        // VoiceOver says of it and of the clear button.
        std::string buttonTitle;
        std::string accessibilityLabel;
        std::string clearAccessibilityLabel;
        friend bool operator==(const ShortcutRecorder&, const ShortcutRecorder&) = default;
    };
    struct Switch {
        std::string title;
        bool isOn = false;
        friend bool operator==(const Switch&, const Switch&) = default;
    };

    // Present only while the permission is missing; the Accessibility row comes first.
    std::vector<PermissionRow> permissionRows;

    // Section 1.
    std::string appsHeader;    // "Choose what to hide"
    std::string noAppsText;    // shown, in the secondary colour, when apps is empty
    std::vector<AppRow> apps;  // in scan order
    std::vector<ModeOption> modeOptions;
    std::string newBadge;  // beside the name of an app marked new

    // Section 2.
    std::string linksHeader;  // "More apps by Quillmoor"
    std::vector<MakerLink> links;

    // Section 3.
    std::string behaviorHeader;  // "Behavior"
    std::string autoHideLabel;   // "Auto-hide after"
    std::vector<AutoHideOption> autoHideOptions;
    // None when the stored delay is not one of the options.
    std::optional<int> autoHideSelection;
    Switch hideOnLaunch;
    Switch launchAtLogin;
    std::string newAppsLabel;               // "New menu-bar apps"
    std::vector<ModeOption> newAppOptions;  // Show, Hide with the button
    ItemMode newAppMode = ItemMode::shown;

    // Section 4.
    std::string shortcutsHeader;              // "Shortcuts"
    std::vector<ShortcutRecorder> shortcuts;  // one per action, in kShortcutActions order

    // Bottom bar.
    std::string uninstallTitle;  // "Uninstall…", drawn destructive
    std::string refreshTitle;    // "Refresh list"

    friend bool operator==(const SettingsPage&, const SettingsPage&) = default;
};

class SettingsView final : public HostedView, public std::enable_shared_from_this<SettingsView> {
  public:
    // In points. The page is one fixed frame (the window's size); the list takes the height
    // left between the permission rows and the bottom bar, and scrolls.
    static constexpr double kPageWidth = 480;
    static constexpr double kPageHeight = 560;
    static constexpr double kPermissionRowPadding = 12;         // on all sides
    static constexpr double kAccessibilityRowOpacity = 0.2;     // of the system yellow
    static constexpr double kScreenRecordingRowOpacity = 0.12;  // of the system blue
    static constexpr double kAppIconSize = 20;                  // square, stretched
    static constexpr double kModeChooserWidth = 170;
    static constexpr double kBottomBarPadding = 10;  // on all sides
    static constexpr double kListInset = 16;         // around the list's sections
    static constexpr double kSectionSpacing = 20;    // between the list's sections
    static constexpr double kRowSpacing = 8;         // between a section's header and rows
    static constexpr double kControlSpacing = 8;     // between the controls of a row
    static constexpr const char* kLinkSymbol = "arrow.up.right";
    static constexpr int kAutoHideChoices[] = {0, 5, 10, 30, 60};

    // The maker's other apps, in the order the page lists them.
    static const std::vector<MakerLink>& makerLinks();

    // Reads the initial state: the stored modes, "autoHideSeconds", "hideOnLaunch", the login
    // item's status, the two permissions; the app list starts empty.
    static std::shared_ptr<SettingsView> create(Platform& platform,
                                                std::shared_ptr<Settings> settings,
                                                MenuBarAccess access,
                                                std::function<void()> onUninstall);

    SettingsPage page() const;

    // ---- State
    const std::vector<BarApp>& apps() const { return apps_; }
    const ModeTable& modes() const { return modes_; }
    std::int64_t autoHide() const { return autoHide_; }
    bool hideOnLaunch() const { return hideOnLaunch_; }
    bool launchAtLogin() const { return launchAtLogin_; }
    bool trusted() const { return trusted_; }
    bool screenAccess() const { return screenAccess_; }
    const ShortcutTable& shortcuts() const { return shortcuts_; }
    std::optional<ShortcutAction> recording() const { return recording_; }
    ItemMode newAppMode() const { return newAppMode_; }

    // ---- What the page does
    // The view appeared: refreshes the list as "Refresh list" does. From then on changes of the
    // behaviour controls run their handlers.
    void viewDidAppear() override;
    void viewDidDisappear() override;
    // Rereads the stored modes and the Accessibility permission; rescans on the scan queue when
    // trusted, else empties the list at once. Only the latest reload's scan fills the list.
    void reload();

    // ---- A person's actions on the controls
    // The chooser of the row for key: the view's copy changes, and the stored table with this
    // one entry changed is written.
    void chooseMode(const std::string& key, ItemMode mode);
    void chooseAutoHide(std::int64_t seconds);
    // "New menu-bar apps": shown or toggled; stored at once.
    void chooseNewAppMode(ItemMode mode);
    // A shortcut recorder pressed: it takes the next key press (another recorder stops).
    void beginRecording(ShortcutAction action);
    // A key press while the window is key. A recorder that records takes it: Escape alone stops
    // recording, Delete alone clears the shortcut, any other key with a valid set of modifiers
    // becomes the shortcut (stored at once); a key that cannot be a shortcut, or one another
    // action uses, is refused with the reason and the recorder keeps recording.
    bool keyDown(std::uint16_t keyCode, std::uint64_t modifierFlags) override;
    // The clear button of a recorder.
    void clearShortcut(ShortcutAction action);
    void setHideOnLaunch(bool on);
    void setLaunchAtLogin(bool on);
    // The permission rows' buttons.
    void allow(Permission permission);
    void recheck(Permission permission);
    // "Refresh list": rereads the Screen Recording permission too, then reloads.
    void refreshList();
    // "Uninstall…", and a row of "More apps by Quillmoor".
    void uninstallTapped();
    void openLink(std::size_t index);

  private:
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

  public:
    SettingsView(ConstructionKey, Platform& platform, std::shared_ptr<Settings> settings,
                 MenuBarAccess access, std::function<void()> onUninstall);

  private:
    std::string text(const char* key) const;
    void postDidChange();
    void addShortcutsSection(SettingsPage& page) const;
    std::string shortcutTitle(ShortcutAction action) const;
    std::string shortcutProblemText(ShortcutProblem problem) const;
    void refuseRecording(std::string reason);
    // Which recorder records (none: none), with the global shortcuts let go meanwhile.
    void setRecording(std::optional<ShortcutAction> action);

    Platform& platform_;
    std::shared_ptr<Settings> settings_;
    MenuBarAccess access_;

    std::function<void()> onUninstall_;
    std::vector<BarApp> apps_;
    ModeTable modes_;
    std::int64_t autoHide_ = kDefaultAutoHideSeconds;
    bool hideOnLaunch_ = kDefaultHideOnLaunch;
    bool launchAtLogin_ = false;
    bool trusted_ = false;
    bool screenAccess_ = false;
    ShortcutTable shortcuts_;
    std::optional<ShortcutAction> recording_;
    std::string recordingProblem_;  // why the last key press was refused, while recording
    ItemMode newAppMode_ = kDefaultNewAppMode;
    FirstSeenTable firstSeen_;
    // Change handlers run only for changes after the view was first shown.
    bool hasAppeared_ = false;
    // Counts reloads; a scan's answer fills the list only while its reload is the latest.
    std::uint64_t reloadGeneration_ = 0;
};

}  // namespace tuckly
