// The Settings view's "Shortcuts" section: a recorder for each action, with the reason a key
// press was refused or the system refused the stored shortcut.

#include "platform/platform.h"
#include "settings/global_shortcuts.h"
#include "settings/settings_view.h"

namespace tuckly {

namespace {

constexpr std::uint16_t kEscapeKey = 0x35;
constexpr std::uint16_t kDeleteKey = 0x33;

const char* actionTitleKey(ShortcutAction action) {
    switch (action) {
        case ShortcutAction::toggleHiding:
            return "Hide or show items";
        case ShortcutAction::showEverything:
            return "Show everything";
        case ShortcutAction::openRow:
            return "Open the second row";
        case ShortcutAction::openSettings:
            break;
    }
    return "Open Settings";
}

const char* problemKey(ShortcutProblem problem) {
    switch (problem) {
        case ShortcutProblem::unknownKey:
            return "This key can't be used in a shortcut.";
        case ShortcutProblem::needsModifier:
            break;
    }
    return "Add \u2318, \u2303 or \u2325, or use a function key.";
}

}  // namespace

void SettingsView::addShortcutsSection(SettingsPage& page) const {
    page.shortcutsHeader = text("Shortcuts");
    const std::shared_ptr<GlobalShortcuts> registered = GlobalShortcuts::shared(platform_);
    for (ShortcutAction action : kShortcutActions) {
        const auto stored = shortcuts_.find(action);
        const bool recording = recording_ == action;
        std::string problem;
        if (recording && !recordingProblemKey_.empty())
            problem = text(recordingProblemKey_.c_str());
        else if (stored != shortcuts_.end() && registered->refusal(action))
            problem = text(
                "In use by macOS or another app. Tuckly keeps it and takes it when "
                "it is free.");
        page.shortcuts.push_back({
            .action = action,
            .title = text(actionTitleKey(action)),
            .shortcut = stored == shortcuts_.end() ? "" : displayString(stored->second),
            .placeholder = text(recording ? "Type Shortcut" : "Record Shortcut"),
            .isRecording = recording,
            .problem = std::move(problem),
            .clearTitle = text("Clear"),
        });
    }
}

void SettingsView::beginRecording(ShortcutAction action) {
    recording_ = action;
    recordingProblemKey_.clear();
    notifyChanged();
}

bool SettingsView::keyDown(std::uint16_t keyCode, std::uint64_t modifierFlags) {
    if (!recording_)
        return false;
    const ShortcutAction action = *recording_;
    const std::uint64_t modifiers = shortcutModifiers(modifierFlags);
    if (modifiers == 0 && keyCode == kEscapeKey) {
        recording_.reset();
        recordingProblemKey_.clear();
        notifyChanged();
        return true;
    }
    if (modifiers == 0 && keyCode == kDeleteKey) {
        clearShortcut(action);
        return true;
    }
    const Shortcut shortcut{.keyCode = keyCode, .modifiers = modifiers};
    if (const auto problem = shortcutProblem(shortcut)) {
        refuseRecording(problemKey(*problem));
        return true;
    }
    for (const auto& [other, held] : shortcuts_) {
        if (other != action && held == shortcut) {
            refuseRecording("Another Tuckly shortcut uses these keys.");
            return true;
        }
    }
    recording_.reset();
    recordingProblemKey_.clear();
    // Stored even when the system refuses it, so that it works once the keys are free; the
    // change notification registers it before the page is drawn again.
    settings_->setShortcut(action, shortcut);
    shortcuts_ = settings_->shortcuts();
    notifyChanged();
    return true;
}

void SettingsView::clearShortcut(ShortcutAction action) {
    if (recording_ == action) {
        recording_.reset();
        recordingProblemKey_.clear();
    }
    settings_->setShortcut(action, std::nullopt);
    shortcuts_ = settings_->shortcuts();
    notifyChanged();
}

void SettingsView::refuseRecording(std::string reasonKey) {
    recordingProblemKey_ = std::move(reasonKey);
    notifyChanged();
}

}  // namespace tuckly
