// The Settings view's "Shortcuts" section: a recorder for each action, with the reason a key
// press was refused or the system refused the stored shortcut.

#include "platform/platform.h"
#include "settings/global_shortcuts.h"
#include "settings/settings_view.h"

namespace tuckly {

namespace {

constexpr std::uint16_t kEscapeKey = 0x35;
// The backward Delete key. Forward Delete has a different code, so it does not clear a shortcut.
constexpr std::uint16_t kDeleteKey = 0x33;

}  // namespace

std::string SettingsView::shortcutTitle(ShortcutAction action) const {
    switch (action) {
        case ShortcutAction::toggleHiding:
            return text("Hide or show items");
        case ShortcutAction::showEverything:
            return text("Show everything");
        case ShortcutAction::openRow:
            return text("Open the second row");
        // The last case leaves the switch for the return below. That way every path returns a
        // title without a default label, which would keep the compiler from warning about an
        // action added later but not handled here.
        case ShortcutAction::openSettings:
            break;
    }
    return text("Open Settings");
}

std::string SettingsView::shortcutProblemText(ShortcutProblem problem) const {
    switch (problem) {
        case ShortcutProblem::unknownKey:
            return text("This key can't be used in a shortcut.");
        case ShortcutProblem::needsModifier:
            break;
    }
    return text("Add \u2318, \u2303 or \u2325, or use a function key.");
}

void SettingsView::addShortcutsSection(SettingsPage& page) const {
    page.shortcutsHeader = text("Shortcuts");
    const std::shared_ptr<GlobalShortcuts> registered = GlobalShortcuts::shared(platform_);
    for (ShortcutAction action : kShortcutActions) {
        const auto stored = shortcuts_.find(action);
        const bool recording = recording_ == action;
        std::string problem;
        // The recorder's own message comes first. The system's refusal is shown only for an action
        // that has a shortcut in the view's copy, and it stays visible on the other rows during a
        // recording, because suspending does not clear it.
        if (recording && !recordingProblem_.empty())
            problem = recordingProblem_;
        else if (stored != shortcuts_.end() && registered->refusal(action))
            problem = text(
                "In use by macOS or another app. Tuckly keeps it and takes it when "
                "it is free.");
        SettingsPage::ShortcutRecorder recorder{
            .action = action,
            .title = shortcutTitle(action),
            .shortcut = stored == shortcuts_.end() ? "" : displayString(stored->second),
            .placeholder = text(recording ? "Type Shortcut" : "Record Shortcut"),
            .isRecording = recording,
            .problem = std::move(problem),
            .clearTitle = text("Clear"),
            .buttonTitle = {},
            .accessibilityLabel = {},
            .clearAccessibilityLabel = {},
        };
        // The remaining texts are built from fields set above. For openSettings with nothing
        // stored, the English labels read "Open Settings, Record Shortcut" and "Clear, Open
        // Settings".
        recorder.buttonTitle =
            recording || recorder.shortcut.empty() ? recorder.placeholder : recorder.shortcut;
        recorder.accessibilityLabel = recorder.title + ", " + recorder.buttonTitle;
        recorder.clearAccessibilityLabel = recorder.clearTitle + ", " + recorder.title;
        page.shortcuts.push_back(std::move(recorder));
    }
}

void SettingsView::beginRecording(ShortcutAction action) {
    // Starting on one action while another records just moves the recorder: the hot keys are
    // already suspended, so they are not touched again.
    setRecording(action);
    notifyChanged();
}

void SettingsView::viewDidDisappear() {
    // A closed window records nothing, and the shortcuts work again.
    if (recording_) {
        setRecording(std::nullopt);
        notifyChanged();
    }
}

// Changes the recording and the suspension of the hot keys together. Passing none registers the
// stored shortcuts at once, so a new shortcut must be stored before this is called.
void SettingsView::setRecording(std::optional<ShortcutAction> action) {
    recording_ = action;
    recordingProblem_.clear();
    GlobalShortcuts::shared(platform_)->setSuspended(action.has_value());
}

// Returns whether the press was used. While recording, every press is, even a refused one;
// otherwise none is.
bool SettingsView::keyDown(std::uint16_t keyCode, std::uint64_t modifierFlags) {
    if (!recording_)
        return false;
    const ShortcutAction action = *recording_;
    const std::uint64_t modifiers = shortcutModifiers(modifierFlags);
    // Only the bare key cancels. With a modifier held, Escape goes through the checks below like
    // other keys, and so does Delete.
    if (modifiers == 0 && keyCode == kEscapeKey) {
        setRecording(std::nullopt);
        notifyChanged();
        return true;
    }
    if (modifiers == 0 && keyCode == kDeleteKey) {
        clearShortcut(action);
        return true;
    }
    const Shortcut shortcut{.keyCode = keyCode, .modifiers = modifiers};
    // A refused press leaves the recorder running, so the next press is simply another try.
    if (const auto problem = shortcutProblem(shortcut)) {
        refuseRecording(shortcutProblemText(*problem));
        return true;
    }
    for (const auto& [other, held] : shortcuts_) {
        // The action's own shortcut is skipped, so recording the same keys again is accepted.
        if (other != action && held == shortcut) {
            refuseRecording(text("Another Tuckly shortcut uses these keys."));
            return true;
        }
    }
    // Stored even when the system refuses it, so that it works once the keys are free; the
    // end of recording registers it before the page is drawn again.
    settings_->setShortcut(action, shortcut);
    setRecording(std::nullopt);
    // The page is drawn from this copy, so it is reread before the view is told to redraw.
    shortcuts_ = settings_->shortcuts();
    notifyChanged();
    return true;
}

void SettingsView::clearShortcut(ShortcutAction action) {
    settings_->setShortcut(action, std::nullopt);
    // Clearing a different action leaves the running recorder alone, and the hot keys stay
    // suspended until it ends.
    if (recording_ == action)
        setRecording(std::nullopt);
    shortcuts_ = settings_->shortcuts();
    notifyChanged();
}

void SettingsView::refuseRecording(std::string reason) {
    // The message stays until the next refusal replaces it or setRecording empties it.
    recordingProblem_ = std::move(reason);
    notifyChanged();
}

}  // namespace tuckly
