#pragma once

// The system status bar, the toggle's status item, its button and the menu it can show.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/screens.h"

namespace tuckly {

struct MenuItem {
    std::string title;
    std::string keyEquivalent;  // with the menu's default modifier (Command)
    std::function<void()> action;
    bool isSeparator = false;
    bool isEnabled = true;  // a disabled entry is shown dimmed and cannot be chosen

    // Whether a person can choose the entry: one without an action has nothing to send, so it
    // is shown dimmed like a disabled one.
    bool isChoosable() const { return !isSeparator && action && isEnabled; }

    static MenuItem separator() {
        MenuItem item;
        item.isSeparator = true;
        return item;
    }
};

struct Menu {
    std::vector<MenuItem> items;
};

class StatusBarButton {
  public:
    virtual ~StatusBarButton() = default;
    virtual void setImage(std::optional<Image> image) = 0;
    virtual void setToolTip(const std::string& toolTip) = 0;
    // target/action: called when one of the events in sendActionOn's mask ends a click.
    virtual void setAction(std::function<void()> action) = 0;
    virtual void sendActionOn(std::uint64_t eventMask) = 0;
    // What VoiceOver says for the button (localized), and the name scripts find it by (never
    // shown or spoken).
    virtual void setAccessibilityLabel(const std::string& label) = 0;
    virtual void setAccessibilityIdentifier(const std::string& identifier) = 0;
    // performClick: with a menu attached, opens it and returns once it has closed (after the
    // chosen item's action has run).
    virtual void performClick() = 0;
    // button.window.screen: the display that shows the button; none when the button has no
    // window or the window is on no screen.
    virtual std::optional<Screen> windowScreen() const = 0;
    // button.window.frame in global bottom-left points; none when the button has no window.
    virtual std::optional<ScreenRect> windowFrame() const = 0;
};

class StatusItem {
  public:
    virtual ~StatusItem() = default;
    virtual void setAutosaveName(const std::string& name) = 0;
    // None when the status bar gave the item no button.
    virtual StatusBarButton* button() = 0;
    virtual void setMenu(std::optional<Menu> menu) = 0;
};

class StatusBar {
  public:
    virtual ~StatusBar() = default;
    static constexpr double kSquareItemLength = -2;
    virtual std::unique_ptr<StatusItem> statusItemWithLength(double length) = 0;
};

}  // namespace tuckly
