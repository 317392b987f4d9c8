#pragma once

// The menu a control-click on the toggle opens. It is built for the moment of the click, so its
// first entry follows the state of that moment; the owner attaches it only while it is open, so
// that the next click reaches the toggle's action again.

#include <functional>

#include "platform/localization.h"
#include "platform/status_bar.h"

namespace tuckly {

// What the entries ask of the owner.
struct StatusMenuActions {
    // "Show Hidden Items" (show) or "Hide Items", as the entry's title said when the menu opened.
    std::function<void(bool show)> toggle;
    std::function<void()> showEverything;
    std::function<void()> openSettings;
    std::function<void()> openWelcome;
    std::function<void()> uninstall;
    std::function<void()> quit;
};

// hidden: the toggle says the items are hidden. stopping: Tuckly is uninstalling, and only the
// window entries and Quit still act.
Menu statusMenu(Localization& localization, bool hidden, bool stopping, StatusMenuActions actions);

}  // namespace tuckly
