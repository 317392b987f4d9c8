#include "mac/mac_status_bar.h"

#import <AppKit/AppKit.h>

#include "mac/control_target_objc.h"
#include "mac/conversions_objc.h"
#include "mac/event_conversion_objc.h"
#include "mac/image_conversion_objc.h"
#include "mac/screen_objc.h"

namespace tuckly::mac {

namespace {

TKControlTarget* targetCalling(std::function<void()> action) {
    return [[TKControlTarget alloc] initWithHandler:[action = std::move(action)](id) { action(); }];
}

NSMenuItem* toNSMenuItem(const MenuItem& item) {
    if (item.isSeparator)
        return [NSMenuItem separatorItem];
    const bool acts = static_cast<bool>(item.action);
    NSMenuItem* menuItem = [[NSMenuItem alloc] initWithTitle:toNSString(item.title)
                                                      action:acts ? @selector(perform:) : nullptr
                                               keyEquivalent:toNSString(item.keyEquivalent)];
    // The menu does not enable items by itself (autoenablesItems is off): the core says which.
    menuItem.enabled = item.isChoosable() ? YES : NO;
    if (acts) {
        TKControlTarget* target = targetCalling(item.action);
        menuItem.target = target;  // weak
        // The item owns its target, so it lives while the menu does, also past setMenu: nil
        // until the chosen action has been sent.
        menuItem.representedObject = target;
    }
    return menuItem;
}

NSMenu* toNSMenu(const Menu& menu) {
    NSMenu* built = [[NSMenu alloc] initWithTitle:@""];
    built.autoenablesItems = NO;
    for (const MenuItem& item : menu.items)
        [built addItem:toNSMenuItem(item)];
    return built;
}

class MacStatusBarButton final : public StatusBarButton {
  public:
    explicit MacStatusBarButton(NSStatusBarButton* button) : button_(button) {}

    void setImage(std::optional<Image> image) override {
        button_.image = image ? toNSImage(*image) : nil;
    }
    void setToolTip(const std::string& toolTip) override { button_.toolTip = toNSString(toolTip); }
    void setAction(std::function<void()> action) override {
        // The control holds its target weakly: this button keeps it.
        target_ = action ? targetCalling(std::move(action)) : nil;
        button_.target = target_;
        button_.action = target_ ? @selector(perform:) : nullptr;
    }
    void sendActionOn(std::uint64_t eventMask) override {
        [button_ sendActionOn:toNSEventMask(eventMask)];
    }
    void setAccessibilityLabel(const std::string& label) override {
        [button_ setAccessibilityLabel:toNSString(label)];
    }
    void setAccessibilityIdentifier(const std::string& identifier) override {
        [button_ setAccessibilityIdentifier:toNSString(identifier)];
    }
    void performClick() override { [button_ performClick:nil]; }
    std::optional<Screen> windowScreen() const override {
        NSScreen* screen = button_.window.screen;
        if (!screen)
            return std::nullopt;
        return toScreen(screen);
    }
    std::optional<ScreenRect> windowFrame() const override {
        NSWindow* window = button_.window;
        if (!window)
            return std::nullopt;
        return toScreenRect(window.frame);
    }

  private:
    NSStatusBarButton* button_;
    TKControlTarget* target_ = nil;
};

class MacStatusItem final : public StatusItem {
  public:
    explicit MacStatusItem(NSStatusItem* item) : item_(item) {
        if (NSStatusBarButton* button = item.button)
            button_ = std::make_unique<MacStatusBarButton>(button);
    }
    ~MacStatusItem() override { [[NSStatusBar systemStatusBar] removeStatusItem:item_]; }
    MacStatusItem(const MacStatusItem&) = delete;
    MacStatusItem& operator=(const MacStatusItem&) = delete;

    void setAutosaveName(const std::string& name) override {
        item_.autosaveName = toNSString(name);
    }
    StatusBarButton* button() override { return button_.get(); }
    void setMenu(std::optional<Menu> menu) override { item_.menu = menu ? toNSMenu(*menu) : nil; }

  private:
    NSStatusItem* item_;
    std::unique_ptr<MacStatusBarButton> button_;
};

}  // namespace

std::unique_ptr<StatusItem> MacStatusBar::statusItemWithLength(double length) {
    return std::make_unique<MacStatusItem>(
        [[NSStatusBar systemStatusBar] statusItemWithLength:length]);
}

}  // namespace tuckly::mac
