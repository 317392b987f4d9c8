#include "settings/settings_view.h"

#include <algorithm>

#include "platform/cancelable_task.h"
#include "platform/platform.h"
#include "settings/global_shortcuts.h"

namespace tuckly {

const std::vector<MakerLink>& SettingsView::makerLinks() {
    static const std::vector<MakerLink> links{
        {"Pinmark", "https://quillmoor.example/apps/pinmark"},
        {"Lanternly", "https://quillmoor.example/apps/lanternly"},
        {"Stackfold", "https://quillmoor.example/apps/stackfold"},
    };
    return links;
}

std::shared_ptr<SettingsView> SettingsView::create(Platform& platform,
                                                   std::shared_ptr<Settings> settings,
                                                   MenuBarAccess access,
                                                   std::function<void()> onUninstall) {
    return std::make_shared<SettingsView>(ConstructionKey{}, platform, std::move(settings),
                                          std::move(access), std::move(onUninstall));
}

SettingsView::SettingsView(ConstructionKey, Platform& platform, std::shared_ptr<Settings> settings,
                           MenuBarAccess access, std::function<void()> onUninstall)
    : platform_(platform),
      settings_(std::move(settings)),
      access_(std::move(access)),
      onUninstall_(std::move(onUninstall)),
      modes_(settings_->modes()),
      autoHide_(settings_->defaults().integerForKey(settings_key::kAutoHideSeconds)),
      hideOnLaunch_(settings_->defaults().boolForKey(settings_key::kHideOnLaunch)),
      launchAtLogin_(settings_->isLaunchAtLoginEnabled()),
      trusted_(access_.isProcessTrusted()),
      screenAccess_(platform_.screenCaptureAccess.preflight()),
      shortcuts_(settings_->shortcuts()),
      newAppMode_(settings_->newAppMode()),
      firstSeen_(settings_->appsFirstSeen()) {}

std::string SettingsView::text(const char* key) const {
    return platform_.localization.localizedString(key);
}

SettingsPage SettingsView::page() const {
    SettingsPage page;
    if (!trusted_) {
        page.permissionRows.push_back({
            .permission = Permission::accessibility,
            .text = text("Accessibility permission is needed to find menu bar items."),
            .allowTitle = text("Allow\u2026"),
            .recheckTitle = text("Recheck"),
            .background = SystemColor::yellow,
            .backgroundOpacity = kAccessibilityRowOpacity,
        });
    }
    if (!screenAccess_) {
        page.permissionRows.push_back({
            .permission = Permission::screenRecording,
            // macOS 15 asks again now and then whether an app that captures without the
            // system's picker may go on: say so before the question surprises anyone.
            .text = text("Screen Recording permission lets the second row show the real menu "
                         "bar icons. On macOS 15 and later, macOS asks again from time to time "
                         "whether Tuckly may keep recording the screen: allow it to keep the "
                         "icons."),
            .allowTitle = text("Allow\u2026"),
            .recheckTitle = text("Recheck"),
            .background = SystemColor::blue,
            .backgroundOpacity = kScreenRecordingRowOpacity,
        });
    }

    page.appsHeader = text("Choose what to hide");
    // Without the permission the list cannot be made, so an empty list says why and names the
    // step, rather than claiming there are no apps.
    page.noAppsText = trusted_ ? text("No menu bar apps found.")
                               : text(
                                     "Menu bar apps can't be listed without the Accessibility "
                                     "permission. Choose \u201cAllow\u2026\u201d above.");
    const double today = platform_.dispatch.currentDate();
    for (const BarApp& app : apps_) {
        const auto entry = modes_.find(app.bundleID);
        page.apps.push_back({
            .key = app.bundleID,
            .name = app.name,
            .icon = app.icon,
            .mode = entry == modes_.end() ? ItemMode::shown : entry->second,
            .isNew = isNewApp(firstSeen_, app.bundleID, today),
        });
    }
    page.newBadge = text("New");
    page.modeOptions = {
        {ItemMode::shown, text("Always show")},
        {ItemMode::toggled, text("Hide with the button")},
        {ItemMode::always, text("Always hidden")},
    };

    page.linksHeader = text("More apps by Quillmoor");
    page.links = makerLinks();

    page.behaviorHeader = text("Behavior");
    page.autoHideLabel = text("Auto-hide after");
    for (int seconds : kAutoHideChoices) {
        page.autoHideOptions.push_back(
            {seconds, seconds == 0
                          ? text("Never")
                          : platform_.localization.localizedCount("%lld seconds", seconds)});
        if (seconds == autoHide_)
            page.autoHideSelection = seconds;
    }
    page.hideOnLaunch = {text("Hide items when Tuckly starts"), hideOnLaunch_};
    page.launchAtLogin = {text("Launch at login"), launchAtLogin_};
    page.newAppsLabel = text("New menu-bar apps");
    page.newAppOptions = {
        {ItemMode::shown, text("Show")},
        {ItemMode::toggled, text("Hide with the button")},
    };
    page.newAppMode = newAppMode_;
    addShortcutsSection(page);

    page.uninstallTitle = text("Uninstall\u2026");
    page.refreshTitle = text("Refresh list");
    return page;
}

void SettingsView::viewDidAppear() {
    hasAppeared_ = true;
    // A shortcut refused earlier may be free now: asked for again, its recorder says so.
    shortcuts_ = settings_->shortcuts();
    GlobalShortcuts::shared(platform_)->sync();
    refreshList();
}

void SettingsView::reload() {
    modes_ = settings_->modes();
    firstSeen_ = settings_->appsFirstSeen();
    // An answer of an earlier reload would bring back rows this one has replaced or emptied.
    const std::uint64_t generation = ++reloadGeneration_;
    // The system is asked again: a grant made or withdrawn since the last check counts at once,
    // and the permission row shows what was found.
    trusted_ = access_.isProcessTrusted();
    if (!trusted_) {
        apps_.clear();
        notifyChanged();
        return;
    }
    notifyChanged();  // the modes as stored; the list follows when the scan is back
    access_.onScanQueue([scan = access_.scanMenuBar, &dispatch = platform_.dispatch,
                         weak = weak_from_this(), generation] {
        std::vector<BarApp> found = scan();
        std::erase_if(found, [](const BarApp& app) { return app_key::isProcessKey(app.bundleID); });
        // A mode belongs to a key: two instances of one app get one row.
        found = firstOfEachKey(std::move(found));
        dispatch.postMain([weak, generation, found = std::move(found)]() mutable {
            auto view = weak.lock();
            if (!view || generation != view->reloadGeneration_)
                return;
            view->apps_ = std::move(found);
            view->notifyChanged();
        });
    });
}

void SettingsView::refreshList() {
    // Both permissions may have changed while the window stayed open; reload rereads the first.
    screenAccess_ = platform_.screenCaptureAccess.preflight();
    reload();
}

void SettingsView::chooseMode(const std::string& key, ItemMode mode) {
    modes_[key] = mode;
    notifyChanged();
    // The stored table, not the view's copy, so that changes made elsewhere since the view read
    // it are kept.
    ModeTable stored = settings_->modes();
    stored[key] = mode;
    settings_->setModes(stored);
}

void SettingsView::chooseAutoHide(std::int64_t seconds) {
    if (seconds == autoHide_)
        return;
    autoHide_ = seconds;
    notifyChanged();
    if (!hasAppeared_)
        return;
    settings_->defaults().setInteger(seconds, settings_key::kAutoHideSeconds);
    postDidChange();
}

void SettingsView::chooseNewAppMode(ItemMode mode) {
    if (mode != ItemMode::shown && mode != ItemMode::toggled)
        return;
    newAppMode_ = mode;
    notifyChanged();
    settings_->setNewAppMode(mode);
}

void SettingsView::setHideOnLaunch(bool on) {
    if (on == hideOnLaunch_)
        return;
    hideOnLaunch_ = on;
    notifyChanged();
    if (!hasAppeared_)
        return;
    settings_->defaults().setBool(on, settings_key::kHideOnLaunch);
    postDidChange();
}

void SettingsView::setLaunchAtLogin(bool on) {
    if (on == launchAtLogin_)
        return;
    launchAtLogin_ = on;
    if (!hasAppeared_) {
        notifyChanged();
        return;
    }
    settings_->setLaunchAtLogin(on);
    // The switch shows what the service reports. Setting it here is not the user's change, so
    // it runs no handler: a registration that awaits approval reads back off without being
    // unregistered at once.
    launchAtLogin_ = settings_->isLaunchAtLoginEnabled();
    notifyChanged();
}

void SettingsView::allow(Permission permission) {
    if (permission == Permission::accessibility)
        access_.promptForTrust();
    else
        platform_.screenCaptureAccess.request();
}

void SettingsView::recheck(Permission permission) {
    if (permission == Permission::accessibility) {
        reload();
    } else {
        screenAccess_ = platform_.screenCaptureAccess.preflight();
        notifyChanged();
    }
}

void SettingsView::uninstallTapped() {
    if (onUninstall_)
        onUninstall_();
}

void SettingsView::openLink(std::size_t index) {
    const auto& links = makerLinks();
    if (index < links.size())
        platform_.workspace.openURL(links[index].url);
}

void SettingsView::postDidChange() {
    platform_.notificationCenter.post(kSettingsDidChange, settings_.get());
}

}  // namespace tuckly
