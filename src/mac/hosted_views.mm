#include "mac/hosted_views_objc.h"

@implementation TKHostedContentView {
    BOOL _redrawPending;
}

// Only translation: when AppKit lets a control be rebuilt (not while it tracks the mouse); the
// core decides what is drawn, and the simulator's windows have no tracking to wait for.
- (void)modelDidChange {
    if (_redrawPending)
        return;
    _redrawPending = YES;
    // The default mode waits while a pop-up's menu is open or an alert is modal.
    [self performSelector:@selector(redrawPending)
               withObject:nil
               afterDelay:0
                  inModes:@[ NSDefaultRunLoopMode ]];
}

- (void)redrawPending {
    _redrawPending = NO;
    [self redrawFromModel];
}

- (void)redrawFromModel {
}

@end

@implementation TKFillView {
    NSColor* _color;
    BOOL _oval;
}

- (instancetype)initWithColor:(NSColor*)color oval:(BOOL)oval {
    self = [super initWithFrame:NSZeroRect];
    if (self) {
        _color = color;
        _oval = oval;
    }
    return self;
}

// Drawn, not set on a layer, so that a system colour follows the appearance.
- (void)drawRect:(NSRect)dirtyRect {
    (void)dirtyRect;
    [_color setFill];
    if (_oval)
        [[NSBezierPath bezierPathWithOvalInRect:self.bounds] fill];
    else
        [NSBezierPath fillRect:self.bounds];
}

@end

namespace tuckly::mac {

NSColor* toNSColor(SystemColor color) {
    switch (color) {
        case SystemColor::yellow:
            return [NSColor systemYellowColor];
        case SystemColor::blue:
            return [NSColor systemBlueColor];
        case SystemColor::secondary:
            return [NSColor secondaryLabelColor];
        case SystemColor::accent:
            return [NSColor controlAccentColor];
    }
    return [NSColor labelColor];
}

void pinEdges(NSView* child, NSView* parent) {
    child.translatesAutoresizingMaskIntoConstraints = NO;
    [parent addSubview:child];
    [NSLayoutConstraint activateConstraints:@[
        [child.leadingAnchor constraintEqualToAnchor:parent.leadingAnchor],
        [child.trailingAnchor constraintEqualToAnchor:parent.trailingAnchor],
        [child.topAnchor constraintEqualToAnchor:parent.topAnchor],
        [child.bottomAnchor constraintEqualToAnchor:parent.bottomAnchor],
    ]];
}

}  // namespace tuckly::mac
