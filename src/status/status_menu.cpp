// The menu a control-click opens. It is rebuilt on every click, so its first entry follows the
// state of that moment, and it is attached only while it is open, so that the next click
// reaches the toggle's action again.

#include "platform/platform.h"
#include "status/status_controller.h"
#include "uninstall/uninstaller.h"

namespace tuckly {

void StatusController::showMenu() {
    const auto target = [weak = weak_from_this()](void (StatusController::*action)()) {
        return [weak, action] {
            if (auto self = weak.lock())
                ((*self).*action)();
        };
    };
    // While uninstalling only the window entries and Quit still act.
    const auto item = [this](const char* title, const char* keyEquivalent,
                             std::function<void()> action, bool actsOnTheBar = false) {
        return MenuItem{.title = text(title),
                        .keyEquivalent = keyEquivalent,
                        .action = std::move(action),
                        .isSeparator = false,
                        .isEnabled = !(actsOnTheBar && isStopping())};
    };

    // The entry does what its title says, even when the state changed while the menu was open.
    const bool titleSaysShow = isHidden();
    Menu menu;
    menu.items = {
        item(
            titleSaysShow ? "Show Hidden Items" : "Hide Items", "",
            [weak = weak_from_this(), titleSaysShow] {
                if (auto self = weak.lock())
                    self->menuToggle(titleSaysShow);
            },
            /*actsOnTheBar=*/true),
        item("Show Everything", "", target(&StatusController::menuShowAll), /*actsOnTheBar=*/true),
        MenuItem::separator(),
        item("Settings…", ",", target(&StatusController::menuSettings)),
        item("How to Use…", "", target(&StatusController::menuWelcome)),
        MenuItem::separator(),
        item("Uninstall Tuckly…", "", target(&StatusController::menuUninstall),
             /*actsOnTheBar=*/true),
        // No target: the action goes to the application object.
        item("Quit Tuckly", "q",
             [&application = platform_.application] { application.terminate(); }),
    };

    toggleItem_->setMenu(std::move(menu));
    if (StatusBarButton* button = toggleItem_->button())
        button->performClick();
    toggleItem_->setMenu(std::nullopt);
}

void StatusController::menuToggle(bool show) {
    if (show)
        showItems();
    else
        hideItems();
}

void StatusController::menuShowAll() {
    showEverything();
}

void StatusController::menuSettings() {
    onShowSettings();
}

void StatusController::menuWelcome() {
    onShowWelcome();
}

void StatusController::menuUninstall() {
    startUninstall();
}

// The uninstall flow takes the controller without owning it.
void StatusController::startUninstall() {
    uninstall(weak_from_this(), platform_);
}

}  // namespace tuckly
