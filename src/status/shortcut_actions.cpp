// The global shortcuts' side of the controller: each action takes the path a person's click
// takes for it, with the same checks and explanations.

#include "status/status_controller.h"

namespace tuckly {

void StatusController::performShortcut(ShortcutAction action) {
    if (action == ShortcutAction::openSettings) {
        onShowSettings();  // like the menu's entry, also while uninstalling
        return;
    }
    if (isStopping())
        return;
    switch (action) {
        case ShortcutAction::toggleHiding:
            // As a left-click, without closing the row first: the row closes as hiding changes.
            if (isHidden())
                showItems();
            else
                hideItems();
            return;
        case ShortcutAction::showEverything:
            // As an option-click: a second press goes back to hiding.
            if (showingAll())
                hideItems();
            else
                showEverything();
            return;
        case ShortcutAction::openRow:
            // The shortcut both opens and closes the row, as the toggle's right-click does.
            if (row_->isVisible())
                row_->dismiss();
            else
                row_->openAfterHiding(RowOpening::keyboard);
            return;
        case ShortcutAction::openSettings:
            return;
    }
}

}  // namespace tuckly
