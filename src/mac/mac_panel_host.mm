#include "mac/mac_panel_host.h"

#import <AppKit/AppKit.h>
#import <QuartzCore/QuartzCore.h>
#include <dispatch/dispatch.h>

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

namespace tuckly::mac {

namespace {

NSColor* toNSColor(Color color) {
    switch (color) {
        case Color::clear:
            return [NSColor clearColor];
        case Color::label:
            return [NSColor labelColor];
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
    button.tag = described.tag;
    button.target = target;
    button.action = @selector(perform:);
    return button;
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
    // The buttons' targets: a control holds its target weakly.
    std::vector<TKControlTarget*> targets;
};

MacPanelHost::MacPanelHost() : impl_(std::make_unique<Impl>()) {}

MacPanelHost::~MacPanelHost() = default;

void MacPanelHost::show(const PanelDescription& description, ActionHandler onAction) {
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

    NSVisualEffectView* content = makeContentView(description.contentView);
    std::vector<TKControlTarget*> targets;
    targets.reserve(description.buttons.size());
    for (const PanelButton& described : description.buttons) {
        TKControlTarget* target = [[TKControlTarget alloc]
            initWithHandler:[onAction, action = described.action](id sender) {
                NSControl* control = sender;
                if (onAction)
                    onAction(action, static_cast<int>(control.tag));
            }];
        targets.push_back(target);
        [content addSubview:makeButton(described, target)];
    }
    if (description.separator) {
        NSBox* separator = [[NSBox alloc] initWithFrame:toNSRect(description.separator->frame)];
        separator.boxType = static_cast<NSBoxType>(description.separator->boxType);
        [content addSubview:separator];
    }

    // A button's handler may show the panel again: the views and targets it replaces are let
    // go of once the click that is being handled has finished with them.
    NSView* previousContent = panel.contentView;
    std::vector<TKControlTarget*> previousTargets =
        std::exchange(impl_->targets, std::move(targets));
    panel.contentView = content;
    dispatch_async(dispatch_get_main_queue(), ^{
      (void)previousContent;
      (void)previousTargets;
    });

    [panel setFrame:toNSRect(description.frame) display:YES];
    [panel orderFrontRegardless];
}

void MacPanelHost::orderOut() {
    [impl_->panel orderOut:nil];
}

bool MacPanelHost::isVisible() const {
    return impl_->panel.visible;
}

}  // namespace tuckly::mac
