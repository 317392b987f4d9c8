#include "sim/script/window_json.h"

#include <algorithm>

#include "settings/settings_view.h"
#include "sim/windows/sim_windows.h"

namespace tuckly::sim {

namespace {

std::string colorName(SystemColor color) {
    switch (color) {
        case SystemColor::yellow:
            return "yellow";
        case SystemColor::blue:
            return "blue";
        case SystemColor::secondary:
            return "secondary";
        case SystemColor::accent:
            return "accent";
    }
    return "secondary";
}

std::string permissionName(Permission permission) {
    return permission == Permission::accessibility ? "accessibility" : "screenRecording";
}

std::string textStyleName(WelcomeView::TextStyle style) {
    switch (style) {
        case WelcomeView::TextStyle::title2Bold:
            return "title2Bold";
        case WelcomeView::TextStyle::headline:
            return "headline";
        case WelcomeView::TextStyle::body:
            return "body";
        case WelcomeView::TextStyle::calloutSecondary:
            return "calloutSecondary";
    }
    return "body";
}

OrderedJson imageToJson(const Image& image) {
    static constexpr const char* kinds[] = {"symbol", "applicationIcon", "bitmap"};
    return OrderedJson{{"kind", kinds[static_cast<int>(image.kind)]}, {"name", image.name}};
}

OrderedJson welcomeToJson(const WelcomeView& page) {
    auto text = [](const WelcomeView::Text& shown) {
        return OrderedJson{{"text", shown.text}, {"style", textStyleName(shown.style)}};
    };
    OrderedJson steps = OrderedJson::array();
    for (const auto& step : page.steps)
        steps.push_back(OrderedJson{{"number", text(step.number)}, {"text", text(step.text)}});
    return OrderedJson{
        {"width", WelcomeView::kPageWidth},
        {"padding", WelcomeView::kPagePadding},
        {"spacing", WelcomeView::kStackSpacing},
        {"stepSpacing", WelcomeView::kStepSpacing},
        {"numberDiameter", WelcomeView::kNumberDiameter},
        {"numberCircle", {{"color", "accent"}, {"opacity", WelcomeView::kNumberCircleOpacity}}},
        {"heading", text(page.heading)},
        {"steps", steps},
        {"closingNote", text(page.closingNote)},
    };
}

OrderedJson frameToJson(const ScreenRect& frame) {
    return OrderedJson::array({frame.x, frame.y, frame.width, frame.height});
}

}  // namespace

OrderedJson settingsPageToJson(const SettingsPage& page) {
    OrderedJson permissionRows = OrderedJson::array();
    for (const auto& row : page.permissionRows) {
        permissionRows.push_back(OrderedJson{
            {"permission", permissionName(row.permission)},
            {"text", row.text},
            {"buttons",
             {{{"action", "allow"}, {"title", row.allowTitle}},
              {{"action", "recheck"}, {"title", row.recheckTitle}}}},
            {"background", colorName(row.background)},
            {"opacity", row.backgroundOpacity},
            {"padding", SettingsView::kPermissionRowPadding},
        });
    }

    OrderedJson choices = OrderedJson::array();
    for (const auto& option : page.modeOptions)
        choices.push_back(OrderedJson{{"mode", rawValue(option.mode)}, {"title", option.title}});
    OrderedJson appRows = OrderedJson::array();
    for (const auto& row : page.apps) {
        appRows.push_back(
            OrderedJson{{"key", row.key},
                        {"name", row.name},
                        {"icon", imageToJson(row.icon)},
                        {"mode", rawValue(row.mode)},
                        {"choices", choices},
                        {"badge", row.isNew ? OrderedJson(page.newBadge) : OrderedJson()}});
    }

    OrderedJson linkRows = OrderedJson::array();
    for (std::size_t index = 0; index < page.links.size(); ++index) {
        linkRows.push_back(OrderedJson{{"index", index},
                                       {"name", page.links[index].name},
                                       {"url", page.links[index].url},
                                       {"symbol", SettingsView::kLinkSymbol},
                                       {"symbolColor", colorName(SystemColor::secondary)}});
    }

    OrderedJson options = OrderedJson::array();
    for (const auto& option : page.autoHideOptions)
        options.push_back(OrderedJson{{"seconds", option.seconds}, {"title", option.title}});
    OrderedJson newAppChoices = OrderedJson::array();
    for (const auto& option : page.newAppOptions)
        newAppChoices.push_back(
            OrderedJson{{"mode", rawValue(option.mode)}, {"title", option.title}});
    OrderedJson recorders = OrderedJson::array();
    for (const auto& recorder : page.shortcuts) {
        recorders.push_back(OrderedJson{
            {"shortcut", std::string(actionName(recorder.action))},
            {"title", recorder.title},
            {"keys", recorder.shortcut.empty() ? OrderedJson() : OrderedJson(recorder.shortcut)},
            {"placeholder", recorder.placeholder},
            {"recording", recorder.isRecording},
            {"problem", recorder.problem.empty() ? OrderedJson() : OrderedJson(recorder.problem)},
            {"clearTitle", recorder.clearTitle},
        });
    }
    auto toggleSwitch = [](const char* id, const SettingsPage::Switch& control) {
        return OrderedJson{{"id", id}, {"title", control.title}, {"on", control.isOn}};
    };

    return OrderedJson{
        {"size", {SettingsView::kPageWidth, SettingsView::kPageHeight}},
        {"permissionRows", permissionRows},
        {"sections",
         {
             {{"header", page.appsHeader},
              {"emptyText", page.apps.empty() ? OrderedJson(page.noAppsText) : OrderedJson()},
              {"emptyTextColor", colorName(SystemColor::secondary)},
              {"iconSize", SettingsView::kAppIconSize},
              {"chooserWidth", SettingsView::kModeChooserWidth},
              {"rows", appRows}},
             {{"header", page.linksHeader}, {"rows", linkRows}},
             {{"header", page.behaviorHeader},
              {"autoHide",
               {{"label", page.autoHideLabel},
                {"selection",
                 page.autoHideSelection ? OrderedJson(*page.autoHideSelection) : OrderedJson()},
                {"options", options}}},
              {"switches",
               {toggleSwitch("hideOnLaunch", page.hideOnLaunch),
                toggleSwitch("launchAtLogin", page.launchAtLogin)}},
              {"newApps",
               {{"label", page.newAppsLabel},
                {"selection", rawValue(page.newAppMode)},
                {"options", newAppChoices}}}},
             {{"header", page.shortcutsHeader}, {"recorders", recorders}},
         }},
        {"buttons",
         {{{"action", "uninstall"}, {"title", page.uninstallTitle}, {"destructive", true}},
          {{"action", "refresh"}, {"title", page.refreshTitle}, {"destructive", false}}}},
        {"bottomBarPadding", SettingsView::kBottomBarPadding},
    };
}

OrderedJson windowsToJson(const SimWindows& windows) {
    const auto onScreen = windows.onScreen();
    OrderedJson list = OrderedJson::array();
    for (const auto& window : windows.windows()) {
        const auto at = std::find(onScreen.begin(), onScreen.end(), window.get());
        OrderedJson entry{
            {"number", window->windowNumber()},
            {"title", window->title()},
            {"kind", nullptr},
            {"frame", frameToJson(window->frame())},
            {"styleMask", window->styleMask()},
            {"visible", window->isVisible()},
            {"key", windows.keyWindow() == window.get()},
            {"order", at == onScreen.end() ? OrderedJson() : OrderedJson(at - onScreen.begin())},
            {"view", nullptr},
        };
        // The page as the window last drew it.
        if (const auto* settings = std::get_if<SettingsPage>(&window->drawing())) {
            entry["kind"] = "settings";
            entry["view"] = settingsPageToJson(*settings);
        } else if (const auto* welcome = std::get_if<WelcomeView>(&window->drawing())) {
            entry["kind"] = "welcome";
            entry["view"] = welcomeToJson(*welcome);
        }
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace tuckly::sim
