#include "mac/mac_panel_host.h"

#import <AppKit/AppKit.h>
#import <QuartzCore/QuartzCore.h>
#include <dispatch/dispatch.h>

#include <optional>
#include <utility>
#include <vector>

#include "mac/control_target_objc.h"
#include "mac/conversions_objc.h"
#include "mac/image_conversion_objc.h"

// NSPanel answers canBecomeKeyWindow by its style; the description says it.
@interface TKPanel : NSPanel
@property(nonatomic) BOOL allowsKey;
@end

@implementation TKPanel
- (BOOL)canBecomeKeyWindow {
    return self.allowsKey;
}
@end

// The search field's delegate: every edit goes on as the field's whole text, and the keys the
// row moves by go on instead of editing the text.
@interface TKSearchFieldDelegate : NSObject <NSSearchFieldDelegate>
@property(nonatomic) tuckly::PanelHandlers handlers;
@property(nonatomic, weak) NSSearchField* field;
@end

@implementation TKSearchFieldDelegate
- (void)controlTextDidChange:(NSNotification*)notification {
    (void)notification;
    NSSearchField* field = self.field;
    if (field && self.handlers.onSearchEdited)
        self.handlers.onSearchEdited(tuckly::mac::toStdString(field.stringValue));
}

- (BOOL)control:(NSControl*)control
               textView:(NSTextView*)textView
    doCommandBySelector:(SEL)commandSelector {
    (void)control;
    (void)textView;
    std::optional<tuckly::PanelKey> key;
    if (commandSelector == @selector(moveLeft:))
        key = tuckly::PanelKey::left;
    else if (commandSelector == @selector(moveRight:))
        key = tuckly::PanelKey::right;
    else if (commandSelector == @selector(insertNewline:))
        key = tuckly::PanelKey::enter;
    else if (commandSelector == @selector(cancelOperation:))
        key = tuckly::PanelKey::escape;
    if (!key || !self.handlers.onSearchKey)
        return NO;
    // A copy: the handler may close the panel, which lets this delegate go.
    const auto handler = self.handlers.onSearchKey;
    handler(*key);
    return YES;
}
@end

namespace tuckly::mac {

namespace {

NSColor* toNSColor(Color color) {
    switch (color) {
        case Color::clear:
            return [NSColor clearColor];
        case Color::label:
            return [NSColor labelColor];
        case Color::selectedContentBackground:
            return [NSColor selectedContentBackgroundColor];
    }
    return [NSColor labelColor];
}

NSAttributedString* toAttributedString(const AttributedTitle& title) {
    NSDictionary<NSAttributedStringKey, id>* attributes = @{
        NSFontAttributeName : [NSFont systemFontOfSize:title.systemFontSize],
        NSForegroundColorAttributeName : toNSColor(title.foreground),
    };
    return [[NSAttributedString alloc] initWithString:toNSString(title.string)
                                           attributes:attributes];
}

NSButton* makeButton(const PanelButton& described, TKControlTarget* target) {
    NSButton* button = [[NSButton alloc] initWithFrame:toNSRect(described.frame)];
    if (described.attributedTitle)
        button.attributedTitle = toAttributedString(*described.attributedTitle);
    else
        button.title = @"";
    if (described.image)
        button.image = toNSImage(*described.image);
    button.imageScaling = static_cast<NSImageScaling>(described.imageScaling);
    if (described.contentTint)
        button.contentTintColor = toNSColor(*described.contentTint);
    button.bordered = described.bordered;
    if (described.bezelStyle)
        button.bezelStyle = static_cast<NSBezelStyle>(*described.bezelStyle);
    button.toolTip = toNSString(described.toolTip);
    if (!described.accessibilityLabel.empty())
        button.accessibilityLabel = toNSString(described.accessibilityLabel);
    if (described.backgroundColor) {
        button.wantsLayer = YES;
        button.layer.backgroundColor = toNSColor(*described.backgroundColor).CGColor;
        button.layer.cornerRadius = described.cornerRadius;
    }
    button.accessibilitySelected = described.highlighted;
    button.tag = described.tag;
    button.target = target;
    button.action = @selector(perform:);
    return button;
}

NSSearchField* makeSearchField(const PanelSearchField& described, TKSearchFieldDelegate* delegate) {
    NSSearchField* field = [[NSSearchField alloc] initWithFrame:toNSRect(described.frame)];
    field.placeholderString = toNSString(described.placeholder);
    field.accessibilityLabel = toNSString(described.accessibilityLabel);
    field.stringValue = toNSString(described.text);
    field.delegate = delegate;
    delegate.field = field;
    return field;
}

NSVisualEffectView* makeContentView(const VisualEffectView& described) {
    NSVisualEffectView* view = [[NSVisualEffectView alloc] initWithFrame:toNSRect(described.frame)];
    view.material = static_cast<NSVisualEffectMaterial>(described.material);
    view.blendingMode = static_cast<NSVisualEffectBlendingMode>(described.blendingMode);
    view.state = static_cast<NSVisualEffectState>(described.state);
    view.wantsLayer = YES;
    view.layer.cornerRadius = described.cornerRadius;
    view.layer.masksToBounds = described.masksToBounds;
    return view;
}

}  // namespace

struct MacPanelHost::Impl {
    TKPanel* panel = nil;
    PanelHandlers handlers;
    // The buttons' targets and the field's delegate: a control holds them weakly.
    std::vector<TKControlTarget*> targets;
    TKSearchFieldDelegate* searchDelegate = nil;
    // Kept across updates, so that typing into it goes on while the row changes around it.
    NSSearchField* searchField = nil;

    // Puts the described buttons, separator and search field into content, in place of
    // those it held. A button's handler may show the panel again: the views and targets it
    // replaces are let go of once the click that is being handled has finished with them.
    void fill(NSView* content, const PanelDescription& description);
};

void MacPanelHost::Impl::fill(NSView* content, const PanelDescription& description) {
    NSArray<NSView*>* previousViews = [content.subviews copy];
    for (NSView* view in previousViews) {
        if (view != searchField)
            [view removeFromSuperview];
    }
    std::vector<TKControlTarget*> newTargets;
    newTargets.reserve(description.buttons.size());
    for (const PanelButton& described : description.buttons) {
        TKControlTarget* target = [[TKControlTarget alloc]
            initWithHandler:[onAction = handlers.onAction, action = described.action](id sender) {
                NSControl* control = sender;
                if (onAction)
                    onAction(action, static_cast<int>(control.tag));
            }];
        newTargets.push_back(target);
        [content addSubview:makeButton(described, target)];
    }
    if (description.separator) {
        NSBox* separator = [[NSBox alloc] initWithFrame:toNSRect(description.separator->frame)];
        separator.boxType = static_cast<NSBoxType>(description.separator->boxType);
        [content addSubview:separator];
    }
    if (description.searchField) {
        if (!searchField) {
            searchDelegate = [[TKSearchFieldDelegate alloc] init];
            searchField = makeSearchField(*description.searchField, searchDelegate);
            [content addSubview:searchField];
        } else {
            searchField.frame = toNSRect(description.searchField->frame);
            // Set only when it differs: setting the same text would move the caret.
            NSString* text = toNSString(description.searchField->text);
            if (![searchField.stringValue isEqualToString:text])
                searchField.stringValue = text;
        }
        searchDelegate.handlers = handlers;
    } else if (searchField) {
        [searchField removeFromSuperview];
        searchField = nil;
        searchDelegate = nil;
    }
    content.accessibilityElement = YES;
    content.accessibilityRole = NSAccessibilityGroupRole;
    content.accessibilityLabel = toNSString(description.accessibilityLabel);

    std::vector<TKControlTarget*> previousTargets = std::exchange(targets, std::move(newTargets));
    dispatch_async(dispatch_get_main_queue(), ^{
      (void)previousViews;
      (void)previousTargets;
    });
}

MacPanelHost::MacPanelHost() : impl_(std::make_unique<Impl>()) {}

MacPanelHost::~MacPanelHost() = default;

void MacPanelHost::show(const PanelDescription& description, PanelHandlers handlers) {
    if (!impl_->panel) {
        impl_->panel = [[TKPanel alloc]
            initWithContentRect:toNSRect(description.frame)
                      styleMask:static_cast<NSWindowStyleMask>(description.styleMask)
                        backing:static_cast<NSBackingStoreType>(description.backing)
                          defer:description.defer];
    }
    TKPanel* panel = impl_->panel;
    panel.allowsKey = description.canBecomeKeyWindow;
    panel.hidesOnDeactivate = description.hidesOnDeactivate;
    panel.level = description.level;
    panel.opaque = description.opaque;
    if (description.backgroundColor)
        panel.backgroundColor = toNSColor(*description.backgroundColor);
    panel.hasShadow = description.hasShadow;
    panel.releasedWhenClosed = description.releasedWhenClosed;
    panel.collectionBehavior =
        static_cast<NSWindowCollectionBehavior>(description.collectionBehavior);

    // A show starts afresh: a new content view, and a new search field when one is asked for.
    impl_->handlers = std::move(handlers);
    if (impl_->searchField) {
        [impl_->searchField removeFromSuperview];
        impl_->searchField = nil;
        impl_->searchDelegate = nil;
    }
    NSVisualEffectView* content = makeContentView(description.contentView);
    impl_->fill(content, description);
    NSView* previousContent = panel.contentView;
    panel.contentView = content;
    dispatch_async(dispatch_get_main_queue(), ^{
      (void)previousContent;
    });

    [panel setFrame:toNSRect(description.frame) display:YES];
    [panel orderFrontRegardless];
    // A non-activating panel becomes key without bringing the app's other windows forward.
    if (description.becomesKey && description.canBecomeKeyWindow) {
        [panel makeKeyWindow];
        if (impl_->searchField)
            [panel makeFirstResponder:impl_->searchField];
    }
}

void MacPanelHost::update(const PanelDescription& description) {
    TKPanel* panel = impl_->panel;
    if (!panel || !panel.visible)
        return;
    NSView* content = panel.contentView;
    content.frame = toNSRect(description.contentView.frame);
    impl_->fill(content, description);
    [panel setFrame:toNSRect(description.frame) display:YES];
}

void MacPanelHost::orderOut() {
    [impl_->panel orderOut:nil];
}

bool MacPanelHost::isVisible() const {
    return impl_->panel.visible;
}

}  // namespace tuckly::mac
