// The Settings page in AppKit: the permission rows, the scrolling list of the four sections and
// the bottom bar, rebuilt from the view model's page each time the model changes. Every text,
// option and selection is the page's; the controls send the person's actions to the view model.
// Key presses go to the view model too, which takes them while a shortcut recorder records.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mac/control_target_objc.h"
#include "mac/conversions_objc.h"
#include "mac/event_conversion_objc.h"
#include "mac/hosted_views_objc.h"
#include "mac/image_conversion_objc.h"

using tuckly::Image;
using tuckly::ItemMode;
using tuckly::Permission;
using tuckly::SettingsPage;
using tuckly::SettingsView;
using tuckly::ShortcutAction;
using tuckly::SystemColor;
using tuckly::mac::pinEdges;
using tuckly::mac::toNSColor;
using tuckly::mac::toNSImage;
using tuckly::mac::toNSString;

// A document view whose content starts at the top, as a list's does.
@interface TKFlippedView : NSView
@end

@implementation TKFlippedView
- (BOOL)isFlipped {
    return YES;
}
@end

@interface TKSettingsWindowView : TKHostedContentView
- (instancetype)initWithModel:(std::shared_ptr<SettingsView>)model;
@end

namespace {

// Makes the controls of one drawing of the page, and the targets that carry their actions to
// the view model and then have the page drawn again.
class PageBuilder {
  public:
    // icons: the apps' icons by identity, kept by the page across its drawings.
    PageBuilder(std::weak_ptr<SettingsView> model, TKHostedContentView* page,
                NSMutableDictionary<NSString*, NSImage*>* icons)
        : model_(std::move(model)), page_(page), icons_(icons) {}

    // An app's icon, looked up by Launch Services once per app while the page is open: the page
    // is drawn again on every change of the model.
    NSImage* _Nullable appIcon(const Image& icon) {
        if (icon.kind != Image::Kind::applicationIcon)
            return toNSImage(icon);
        NSString* identity = toNSString(icon.name);
        NSImage* image = icons_[identity];
        if (!image) {
            image = toNSImage(icon);
            if (image)
                icons_[identity] = image;
        }
        return image;
    }

    TKControlTarget* target(std::function<void(SettingsView&, id sender)> act) {
        __weak TKHostedContentView* page = page_;
        TKControlTarget* target = [[TKControlTarget alloc]
            initWithHandler:[model = model_, page, act = std::move(act)](id sender) {
                // Held for the whole action, which may run a modal alert.
                if (std::shared_ptr<SettingsView> held = model.lock())
                    act(*held, sender);
                [page modelDidChange];
            }];
        targets_.push_back(target);
        return target;
    }

    NSButton* button(const std::string& title, std::function<void(SettingsView&)> act) {
        return [NSButton
            buttonWithTitle:toNSString(title)
                     target:target([act = std::move(act)](SettingsView& model, id) { act(model); })
                     action:@selector(perform:)];
    }

    // A pop-up choice of titles with the one at selected chosen (none: no selection); choose
    // gets the index the person picks.
    NSPopUpButton* popUp(const std::vector<std::string>& titles,
                         std::optional<std::size_t> selected,
                         std::function<void(SettingsView&, std::size_t index)> choose) {
        NSPopUpButton* popUp = [[NSPopUpButton alloc] initWithFrame:NSZeroRect pullsDown:NO];
        for (const std::string& title : titles)
            [popUp.menu addItemWithTitle:toNSString(title) action:nil keyEquivalent:@""];
        // Only translation: the model says which title is chosen; -1 is AppKit's "none".
        [popUp selectItemAtIndex:selected ? static_cast<NSInteger>(*selected) : -1];
        popUp.target = target(
            [count = titles.size(), choose = std::move(choose)](SettingsView& model, id sender) {
                NSPopUpButton* source = sender;
                const NSInteger index = source.indexOfSelectedItem;
                if (index >= 0 && static_cast<std::size_t>(index) < count)
                    choose(model, static_cast<std::size_t>(index));
            });
        popUp.action = @selector(perform:);
        return popUp;
    }

    // A shortcut recorder: pressed, the page becomes the first responder, so that the next
    // key press (a combination with ⌘ included) reaches the view model, and the recorder records.
    NSButton* recorder(const std::string& title, ShortcutAction action) {
        __weak TKHostedContentView* page = page_;
        return [NSButton buttonWithTitle:toNSString(title)
                                  target:target([action, page](SettingsView& model, id) {
                                      [page.window makeFirstResponder:page];
                                      model.beginRecording(action);
                                  })
                                  action:@selector(perform:)];
    }

    NSSwitch* toggle(bool isOn, std::function<void(SettingsView&, bool on)> flip) {
        NSSwitch* toggle = [[NSSwitch alloc] initWithFrame:NSZeroRect];
        toggle.state = isOn ? NSControlStateValueOn : NSControlStateValueOff;
        toggle.target = target([flip = std::move(flip)](SettingsView& model, id sender) {
            NSSwitch* source = sender;
            flip(model, source.state == NSControlStateValueOn);
        });
        toggle.action = @selector(perform:);
        return toggle;
    }

    std::vector<TKControlTarget*> takeTargets() { return std::move(targets_); }

  private:
    std::weak_ptr<SettingsView> model_;
    __weak TKHostedContentView* page_;
    NSMutableDictionary<NSString*, NSImage*>* icons_;
    std::vector<TKControlTarget*> targets_;
};

NSTextField* label(const std::string& text) {
    return [NSTextField labelWithString:toNSString(text)];
}

NSTextField* header(const std::string& text) {
    NSTextField* header = label(text);
    header.font = [NSFont boldSystemFontOfSize:[NSFont systemFontSize]];
    header.textColor = toNSColor(SystemColor::secondary);
    return header;
}

NSStackView* column(CGFloat spacing) {
    NSStackView* column = [[NSStackView alloc] initWithFrame:NSZeroRect];
    column.orientation = NSUserInterfaceLayoutOrientationVertical;
    column.alignment = NSLayoutAttributeLeading;
    column.spacing = spacing;
    return column;
}

// Adds view to a column at the column's full width inside its insets.
void addFullWidth(NSStackView* column, NSView* view) {
    [column addArrangedSubview:view];
    const NSEdgeInsets insets = column.edgeInsets;
    [view.widthAnchor constraintEqualToAnchor:column.widthAnchor
                                     constant:-(insets.left + insets.right)]
        .active = YES;
}

// A row: leading views, flexible space, trailing views.
NSStackView* row(NSArray<NSView*>* leading, NSArray<NSView*>* trailing) {
    NSStackView* stack = [[NSStackView alloc] initWithFrame:NSZeroRect];
    stack.orientation = NSUserInterfaceLayoutOrientationHorizontal;
    stack.alignment = NSLayoutAttributeCenterY;
    stack.spacing = SettingsView::kControlSpacing;
    for (NSView* view in leading)
        [stack addView:view inGravity:NSStackViewGravityLeading];
    for (NSView* view in trailing)
        [stack addView:view inGravity:NSStackViewGravityTrailing];
    [stack setHuggingPriority:NSLayoutPriorityDefaultHigh
               forOrientation:NSLayoutConstraintOrientationVertical];
    return stack;
}

// A text that gives way to the controls beside it, wrapping or truncating.
void yieldWidth(NSTextField* text) {
    [text setContentCompressionResistancePriority:NSLayoutPriorityDefaultLow
                                   forOrientation:NSLayoutConstraintOrientationHorizontal];
}

NSView* permissionRow(PageBuilder& builder, const SettingsPage::PermissionRow& described) {
    const Permission permission = described.permission;
    NSButton* allow = builder.button(
        described.allowTitle, [permission](SettingsView& model) { model.allow(permission); });
    NSButton* recheck = builder.button(
        described.recheckTitle, [permission](SettingsView& model) { model.recheck(permission); });
    const CGFloat padding = SettingsView::kPermissionRowPadding;
    // The text wraps in the width the buttons leave it, and takes the height that needs.
    NSTextField* text = [NSTextField wrappingLabelWithString:toNSString(described.text)];
    text.preferredMaxLayoutWidth = SettingsView::kPageWidth - 2 * padding -
                                   allow.fittingSize.width - recheck.fittingSize.width -
                                   2 * SettingsView::kControlSpacing;
    yieldWidth(text);

    NSStackView* content = row(@[ text ], @[ allow, recheck ]);
    content.edgeInsets = NSEdgeInsetsMake(padding, padding, padding, padding);
    TKFillView* background =
        [[TKFillView alloc] initWithColor:[toNSColor(described.background)
                                              colorWithAlphaComponent:described.backgroundOpacity]
                                     oval:NO];
    pinEdges(content, background);
    return background;
}

// A pop-up of the page's mode options with the chosen one selected; choose gets the mode picked.
NSPopUpButton* modeChooser(PageBuilder& builder,
                           const std::vector<SettingsPage::ModeOption>& options, ItemMode chosen,
                           std::function<void(SettingsView&, ItemMode)> choose) {
    std::vector<std::string> titles;
    std::vector<ItemMode> modes;
    std::optional<std::size_t> selected;
    for (const SettingsPage::ModeOption& option : options) {
        if (option.mode == chosen)
            selected = titles.size();
        titles.push_back(option.title);
        modes.push_back(option.mode);
    }
    return builder.popUp(
        titles, selected,
        [modes, choose = std::move(choose)](SettingsView& model, std::size_t index) {
            choose(model, modes[index]);
        });
}

NSView* appRow(PageBuilder& builder, const SettingsPage& page, const SettingsPage::AppRow& app) {
    NSImageView* icon = [[NSImageView alloc] initWithFrame:NSZeroRect];
    icon.image = builder.appIcon(app.icon);
    icon.imageScaling = NSImageScaleAxesIndependently;
    [NSLayoutConstraint activateConstraints:@[
        [icon.widthAnchor constraintEqualToConstant:SettingsView::kAppIconSize],
        [icon.heightAnchor constraintEqualToConstant:SettingsView::kAppIconSize],
    ]];
    NSTextField* name = label(app.name);
    name.lineBreakMode = NSLineBreakByTruncatingTail;
    name.toolTip = toNSString(app.name);  // the whole of a name too long for its row
    yieldWidth(name);
    NSMutableArray<NSView*>* leading = [NSMutableArray arrayWithArray:@[ icon, name ]];
    if (app.isNew) {
        NSTextField* badge = label(page.newBadge);
        badge.font = [NSFont boldSystemFontOfSize:[NSFont systemFontSize]];
        badge.textColor = toNSColor(SystemColor::accent);
        [leading addObject:badge];
    }

    NSPopUpButton* chooser = modeChooser(
        builder, page.modeOptions, app.mode,
        [key = app.key](SettingsView& model, ItemMode mode) { model.chooseMode(key, mode); });
    [chooser.widthAnchor constraintEqualToConstant:SettingsView::kModeChooserWidth].active = YES;
    return row(leading, @[ chooser ]);
}

NSView* appsSection(PageBuilder& builder, const SettingsPage& page) {
    NSStackView* section = column(SettingsView::kRowSpacing);
    addFullWidth(section, header(page.appsHeader));
    if (page.apps.empty()) {
        NSTextField* none = label(page.noAppsText);
        none.textColor = toNSColor(SystemColor::secondary);
        addFullWidth(section, none);
    }
    for (const SettingsPage::AppRow& app : page.apps)
        addFullWidth(section, appRow(builder, page, app));
    return section;
}

NSView* linksSection(PageBuilder& builder, const SettingsPage& page) {
    NSStackView* section = column(SettingsView::kRowSpacing);
    addFullWidth(section, header(page.linksHeader));
    const Image symbol = Image::symbol(SettingsView::kLinkSymbol, "");
    for (std::size_t index = 0; index < page.links.size(); ++index) {
        TKControlTarget* open =
            builder.target([index](SettingsView& model, id) { model.openLink(index); });
        NSButton* name = [NSButton buttonWithTitle:toNSString(page.links[index].name)
                                            target:open
                                            action:@selector(perform:)];
        name.bordered = NO;
        NSButton* arrow = [[NSButton alloc] initWithFrame:NSZeroRect];
        arrow.title = @"";
        arrow.image = toNSImage(symbol);
        arrow.contentTintColor = toNSColor(SystemColor::secondary);
        arrow.bordered = NO;
        arrow.target = open;
        arrow.action = @selector(perform:);
        addFullWidth(section, row(@[ name ], @[ arrow ]));
    }
    return section;
}

NSView* behaviorSection(PageBuilder& builder, const SettingsPage& page) {
    NSStackView* section = column(SettingsView::kRowSpacing);
    addFullWidth(section, header(page.behaviorHeader));

    std::vector<std::string> titles;
    std::vector<int> seconds;
    std::optional<std::size_t> selected;
    for (const SettingsPage::AutoHideOption& option : page.autoHideOptions) {
        if (page.autoHideSelection && *page.autoHideSelection == option.seconds)
            selected = titles.size();
        titles.push_back(option.title);
        seconds.push_back(option.seconds);
    }
    NSPopUpButton* autoHide =
        builder.popUp(titles, selected, [seconds](SettingsView& model, std::size_t index) {
            model.chooseAutoHide(seconds[index]);
        });
    addFullWidth(section, row(@[ label(page.autoHideLabel) ], @[ autoHide ]));

    NSSwitch* hideOnLaunch = builder.toggle(
        page.hideOnLaunch.isOn, [](SettingsView& model, bool on) { model.setHideOnLaunch(on); });
    addFullWidth(section, row(@[ label(page.hideOnLaunch.title) ], @[ hideOnLaunch ]));
    NSSwitch* launchAtLogin = builder.toggle(
        page.launchAtLogin.isOn, [](SettingsView& model, bool on) { model.setLaunchAtLogin(on); });
    addFullWidth(section, row(@[ label(page.launchAtLogin.title) ], @[ launchAtLogin ]));

    NSPopUpButton* newApps =
        modeChooser(builder, page.newAppOptions, page.newAppMode,
                    [](SettingsView& model, ItemMode mode) { model.chooseNewAppMode(mode); });
    addFullWidth(section, row(@[ label(page.newAppsLabel) ], @[ newApps ]));
    return section;
}

// A recorder's row: what the shortcut does, the recorder (the shortcut, or its invitation to
// record one; the invitation to type while it records), the clear button while one is set, and
// under them the problem, when there is one.
void addShortcutRows(PageBuilder& builder, NSStackView* section,
                     const SettingsPage::ShortcutRecorder& described) {
    const ShortcutAction action = described.action;
    NSTextField* title = label(described.title);
    yieldWidth(title);
    NSButton* record = builder.recorder(described.buttonTitle, action);
    record.accessibilityLabel = toNSString(described.accessibilityLabel);
    NSMutableArray<NSView*>* trailing = [NSMutableArray arrayWithObject:record];
    if (!described.shortcut.empty()) {
        NSButton* clear = builder.button(
            described.clearTitle, [action](SettingsView& model) { model.clearShortcut(action); });
        clear.accessibilityLabel = toNSString(described.clearAccessibilityLabel);
        [trailing addObject:clear];
    }
    addFullWidth(section, row(@[ title ], trailing));
    if (!described.problem.empty()) {
        NSTextField* problem = [NSTextField wrappingLabelWithString:toNSString(described.problem)];
        problem.textColor = NSColor.systemRedColor;
        problem.preferredMaxLayoutWidth = SettingsView::kPageWidth - 2 * SettingsView::kListInset;
        addFullWidth(section, problem);
    }
}

NSView* shortcutsSection(PageBuilder& builder, const SettingsPage& page) {
    NSStackView* section = column(SettingsView::kRowSpacing);
    addFullWidth(section, header(page.shortcutsHeader));
    for (const SettingsPage::ShortcutRecorder& described : page.shortcuts)
        addShortcutRows(builder, section, described);
    return section;
}

// Gives a key press to the view model; true when it took it.
bool giveKey(SettingsView& model, NSEvent* event) {
    const std::optional<tuckly::Event> converted = tuckly::mac::toEvent(event);
    return converted && model.keyDown(event.keyCode, converted->modifierFlags);
}

NSScrollView* list(PageBuilder& builder, const SettingsPage& page) {
    NSStackView* sections = column(SettingsView::kSectionSpacing);
    sections.edgeInsets = NSEdgeInsetsMake(SettingsView::kListInset, SettingsView::kListInset,
                                           SettingsView::kListInset, SettingsView::kListInset);
    addFullWidth(sections, appsSection(builder, page));
    addFullWidth(sections, linksSection(builder, page));
    addFullWidth(sections, behaviorSection(builder, page));
    addFullWidth(sections, shortcutsSection(builder, page));

    TKFlippedView* document = [[TKFlippedView alloc] initWithFrame:NSZeroRect];
    pinEdges(sections, document);
    NSScrollView* scroll = [[NSScrollView alloc] initWithFrame:NSZeroRect];
    scroll.hasVerticalScroller = YES;
    document.translatesAutoresizingMaskIntoConstraints = NO;
    scroll.documentView = document;
    NSClipView* clip = scroll.contentView;
    [NSLayoutConstraint activateConstraints:@[
        [document.leadingAnchor constraintEqualToAnchor:clip.leadingAnchor],
        [document.trailingAnchor constraintEqualToAnchor:clip.trailingAnchor],
        [document.topAnchor constraintEqualToAnchor:clip.topAnchor],
    ]];
    return scroll;
}

NSView* bottomBar(PageBuilder& builder, const SettingsPage& page) {
    NSButton* uninstall =
        builder.button(page.uninstallTitle, [](SettingsView& model) { model.uninstallTapped(); });
    uninstall.hasDestructiveAction = YES;
    NSButton* refresh =
        builder.button(page.refreshTitle, [](SettingsView& model) { model.refreshList(); });
    NSStackView* bar = row(@[ uninstall ], @[ refresh ]);
    const CGFloat padding = SettingsView::kBottomBarPadding;
    bar.edgeInsets = NSEdgeInsetsMake(padding, padding, padding, padding);
    return bar;
}

}  // namespace

@implementation TKSettingsWindowView {
    std::shared_ptr<SettingsView> _model;
    // The controls' targets: a control holds its target weakly.
    std::vector<TKControlTarget*> _targets;
    NSScrollView* _list;
    NSMutableDictionary<NSString*, NSImage*>* _icons;
}

- (instancetype)initWithModel:(std::shared_ptr<SettingsView>)model {
    self =
        [super initWithFrame:NSMakeRect(0, 0, SettingsView::kPageWidth, SettingsView::kPageHeight)];
    if (self) {
        _model = std::move(model);
        _icons = [NSMutableDictionary dictionary];
        // The page is one fixed frame, and the window takes its size.
        [NSLayoutConstraint activateConstraints:@[
            [self.widthAnchor constraintEqualToConstant:SettingsView::kPageWidth],
            [self.heightAnchor constraintEqualToConstant:SettingsView::kPageHeight],
        ]];
        [self redrawFromModel];
    }
    return self;
}

// A recorder's press made the page the first responder: its key presses come here.
- (BOOL)acceptsFirstResponder {
    return YES;
}

- (void)keyDown:(NSEvent*)event {
    if (!giveKey(*_model, event))
        [super keyDown:event];
}

// A combination with ⌘ is offered as a key equivalent before it reaches the first responder; a
// recorder that records takes it before a menu or a button does.
- (BOOL)performKeyEquivalent:(NSEvent*)event {
    return giveKey(*_model, event) || [super performKeyEquivalent:event];
}

// The list scrolls, between the permission rows at the top and the bottom bar, and keeps its
// scroll position across redraws (only translation: AppKit's offset is lost with the views this
// rebuilds on every change; the model has no scrolling).
- (void)redrawFromModel {
    const SettingsPage page = _model->page();
    const NSPoint scrolled = _list ? _list.contentView.bounds.origin : NSZeroPoint;

    PageBuilder builder(_model, self, _icons);
    std::vector<NSView*> permissionRows;
    for (const SettingsPage::PermissionRow& described : page.permissionRows)
        permissionRows.push_back(permissionRow(builder, described));
    NSScrollView* scroll = list(builder, page);
    NSView* bar = bottomBar(builder, page);

    self.subviews = @[];
    NSMutableArray<NSLayoutConstraint*>* constraints = [NSMutableArray array];
    NSLayoutYAxisAnchor* top = self.topAnchor;
    for (NSView* part : permissionRows) {
        part.translatesAutoresizingMaskIntoConstraints = NO;
        [self addSubview:part];
        [constraints addObject:[part.topAnchor constraintEqualToAnchor:top]];
        top = part.bottomAnchor;
    }
    scroll.translatesAutoresizingMaskIntoConstraints = NO;
    bar.translatesAutoresizingMaskIntoConstraints = NO;
    [self addSubview:scroll];
    [self addSubview:bar];
    [constraints addObject:[scroll.topAnchor constraintEqualToAnchor:top]];
    [constraints addObject:[scroll.bottomAnchor constraintEqualToAnchor:bar.topAnchor]];
    [constraints addObject:[bar.bottomAnchor constraintEqualToAnchor:self.bottomAnchor]];
    for (NSView* part in self.subviews) {
        [constraints addObject:[part.leadingAnchor constraintEqualToAnchor:self.leadingAnchor]];
        [constraints addObject:[part.trailingAnchor constraintEqualToAnchor:self.trailingAnchor]];
    }
    [NSLayoutConstraint activateConstraints:constraints];

    _targets = builder.takeTargets();
    _list = scroll;
    [self layoutSubtreeIfNeeded];
    [scroll.contentView scrollToPoint:scrolled];
    [scroll reflectScrolledClipView:scroll.contentView];
}

@end

namespace tuckly::mac {

TKHostedContentView* makeSettingsWindowView(std::shared_ptr<SettingsView> model) {
    return [[TKSettingsWindowView alloc] initWithModel:std::move(model)];
}

}  // namespace tuckly::mac
