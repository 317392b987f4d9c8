// The demo script: launch with modes stored, hide, show everything, the control-click menu, an
// option-click, quit.

#include "demo.h"

namespace tuckly::tool {

sim::DesktopConfig demoDesktop() {
    sim::DesktopConfig desktop = sim::DesktopConfig::builtIn();
    desktop.defaults["itemModes"] = PropertyDictionary{
        {"app.pastel.clipboard", PropertyValue("always")},
        {"com.driftbox.client", PropertyValue("toggled")},
        {"net.tempo.timer", PropertyValue("toggled")},
        {"system-item:bluetooth", PropertyValue("toggled")},
    };
    desktop.defaults["hideOnLaunch"] = PropertyValue(false);
    return desktop;
}

const std::vector<DemoStep>& demoSteps() {
    static const std::vector<DemoStep> steps{
        {"Launch Tuckly from /Applications. Pastel is set to \"always\"; Driftbox, Tempo and "
         "Bluetooth to \"toggled\".",
         R"({"cmd":"launch"})", false},
        {"The system answers the restriction a moment later: Pastel goes. Quiet Hours (outside "
         "/Applications) and syncbeacon (no bundle identifier) can never be allowed, so they go "
         "whenever a restriction is in force.",
         R"({"cmd":"advance","seconds":0.5})", true},
        {"Left-click the toggle: hide the toggled items too.", R"({"cmd":"click","button":"left"})",
         false},
        {nullptr, R"({"cmd":"advance","seconds":0.1})", true},
        {"Option-click: show everything.",
         R"({"cmd":"click","button":"left","modifiers":["option"]})", true},
        {"Control-click opens the menu; choose \"Hide Items\".",
         R"({"cmd":"click","button":"left","modifiers":["control"],"menu":"Hide Items"})", false},
        {nullptr, R"({"cmd":"advance","seconds":0.1})", true},
        {"Control-click again and leave the menu open: the script goes on while the app waits "
         "in its menu.",
         R"({"cmd":"click","modifiers":["control"]})", false},
        {"Choose \"Show Hidden Items\" in the open menu.",
         R"({"cmd":"menu","title":"Show Hidden Items"})", false},
        {nullptr, R"({"cmd":"advance","seconds":0.1})", true},
        {"Option-click: everything again.", R"({"cmd":"click","modifiers":["option"]})", true},
        {"Option-click once more: back to hiding.", R"({"cmd":"click","modifiers":["option"]})",
         false},
        {nullptr, R"({"cmd":"advance","seconds":0.1})", true},
        {"Quit: Tuckly gives back the menu bar and every item returns.", R"({"cmd":"quit"})",
         false},
    };
    return steps;
}

}  // namespace tuckly::tool
