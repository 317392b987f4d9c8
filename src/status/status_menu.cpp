#include "status/status_menu.h"

#include <utility>

#include "platform/platform.h"
#include "status/status_controller.h"
#include "uninstall/uninstaller.h"

namespace tuckly {

Menu statusMenu(Localization& localization, bool hidden, bool stopping, StatusMenuActions actions) {
    const auto item = [&](const char* title, const char* keyEquivalent,
                          std::function<void()> action, bool actsOnTheBar = false) {
        return MenuItem{.title = localization.localizedString(title),
                        .keyEquivalent = keyEquivalent,
                        .action = std::move(action),
                        .isSeparator = false,
                        .isEnabled = !(actsOnTheBar && stopping)};
    };
    // The entry does what its title says, even when the state changed while the menu was open.
    Menu menu;
    menu.items = {
        item(
            hidden ? "Show Hidden Items" : "Hide Items", "",
            [toggle = std::move(actions.toggle), hidden] { toggle(hidden); },
            /*actsOnTheBar=*/true),
        item("Show Everything", "", std::move(actions.showEverything), /*actsOnTheBar=*/true),
        MenuItem::separator(),
        item("Settings…", ",", std::move(actions.openSettings)),
        item("How to Use…", "", std::move(actions.openWelcome)),
        MenuItem::separator(),
        item("Uninstall Tuckly…", "", std::move(actions.uninstall), /*actsOnTheBar=*/true),
        item("Quit Tuckly", "q", std::move(actions.quit)),
    };
    return menu;
}

void StatusController::showMenu() {
    const auto own = [this](auto action) { return weakly(shared_from_this(), action); };
    Menu menu = statusMenu(
        platform_.localization, isHidden(), isStopping(),
        {.toggle = own([](StatusController& self, bool show) {
             if (show)
                 self.showItems();
             else
                 self.hideItems();
         }),
         .showEverything = own([](StatusController& self) { self.showEverything(); }),
         .openSettings = own([](StatusController& self) { self.onShowSettings(); }),
         .openWelcome = own([](StatusController& self) { self.onShowWelcome(); }),
         // The uninstall flow takes the controller without owning it.
         .uninstall =
             own([](StatusController& self) { uninstall(self.weak_from_this(), self.platform_); }),
         // No target: the action goes to the application object.
         .quit = [&application = platform_.application] { application.terminate(); }});

    toggleItem_->setMenu(std::move(menu));
    if (StatusBarButton* button = toggleItem_->button())
        button->performClick();
    toggleItem_->setMenu(std::nullopt);
}

}  // namespace tuckly
