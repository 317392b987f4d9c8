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
    const auto self = shared_from_this();
    Menu menu = statusMenu(
        platform_.localization, isHidden(), isStopping(),
        {.toggle = weakly(self,
                          [](StatusController& controller, bool show) {
                              if (show)
                                  controller.showItems();
                              else
                                  controller.hideItems();
                          }),
         .showEverything =
             weakly(self, [](StatusController& controller) { controller.showEverything(); }),
         .openSettings =
             weakly(self, [](StatusController& controller) { controller.onShowSettings(); }),
         .openWelcome =
             weakly(self, [](StatusController& controller) { controller.onShowWelcome(); }),
         // The uninstall flow takes the controller without owning it.
         .uninstall = weakly(self,
                             [](StatusController& controller) {
                                 uninstall(controller.weak_from_this(), controller.platform_);
                             }),
         // No target: the action goes to the application object.
         .quit = [&application = platform_.application] { application.terminate(); }});

    toggleItem_->setMenu(std::move(menu));
    if (StatusBarButton* button = toggleItem_->button())
        button->performClick();
    toggleItem_->setMenu(std::nullopt);
}

}  // namespace tuckly
