// The Welcome page in AppKit: a leading-aligned column of the heading, the three step rows and
// the closing note, at the page's width and the height its texts take. Texts, styles, sizes and
// the circle's opacity are the view model's.

#include <utility>

#include "mac/conversions_objc.h"
#include "mac/hosted_views_objc.h"

using tuckly::SystemColor;
using tuckly::WelcomeContent;
using tuckly::WelcomeView;
using tuckly::mac::pinEdges;
using tuckly::mac::toNSColor;
using tuckly::mac::toNSString;

@interface TKWelcomeWindowView : TKHostedContentView
- (instancetype)initWithContent:(std::shared_ptr<const WelcomeContent>)content;
@end

namespace {

// Only translation: the model names a text style, and AppKit's font for that style is the one.
NSFont* font(WelcomeView::TextStyle style) {
    switch (style) {
        case WelcomeView::TextStyle::title2Bold: {
            NSFont* title2 = [NSFont preferredFontForTextStyle:NSFontTextStyleTitle2 options:@{}];
            NSFontDescriptor* bold =
                [title2.fontDescriptor fontDescriptorWithSymbolicTraits:NSFontDescriptorTraitBold];
            NSFont* boldTitle2 = [NSFont fontWithDescriptor:bold size:0];
            return boldTitle2 ? boldTitle2 : title2;
        }
        case WelcomeView::TextStyle::headline:
            return [NSFont preferredFontForTextStyle:NSFontTextStyleHeadline options:@{}];
        case WelcomeView::TextStyle::body:
            return [NSFont preferredFontForTextStyle:NSFontTextStyleBody options:@{}];
        case WelcomeView::TextStyle::calloutSecondary:
            return [NSFont preferredFontForTextStyle:NSFontTextStyleCallout options:@{}];
    }
    return [NSFont preferredFontForTextStyle:NSFontTextStyleBody options:@{}];
}

NSColor* color(WelcomeView::TextStyle style) {
    return style == WelcomeView::TextStyle::calloutSecondary ? toNSColor(SystemColor::secondary)
                                                             : [NSColor labelColor];
}

// A text that wraps within width and keeps its full height.
NSTextField* wrappingText(const WelcomeView::Text& text, CGFloat width) {
    NSTextField* field = [NSTextField wrappingLabelWithString:toNSString(text.text)];
    field.font = font(text.style);
    field.textColor = color(text.style);
    field.preferredMaxLayoutWidth = width;
    [field setContentCompressionResistancePriority:NSLayoutPriorityRequired
                                    forOrientation:NSLayoutConstraintOrientationVertical];
    return field;
}

// The step number centred in its circle, beside the step text; the number sits on the text's
// first baseline, and the row is as tall as the taller of the two.
NSView* stepRow(const WelcomeView::Step& step) {
    const CGFloat diameter = WelcomeView::kNumberDiameter;
    TKFillView* circle = [[TKFillView alloc]
        initWithColor:[toNSColor(SystemColor::accent)
                          colorWithAlphaComponent:WelcomeView::kNumberCircleOpacity]
                 oval:YES];
    NSTextField* number = [NSTextField labelWithString:toNSString(step.number.text)];
    number.font = font(step.number.style);
    number.textColor = color(step.number.style);
    NSTextField* text = wrappingText(step.text, WelcomeView::kStepTextWidth);

    NSView* row = [[NSView alloc] initWithFrame:NSZeroRect];
    for (NSView* part in @[ circle, number, text ]) {
        part.translatesAutoresizingMaskIntoConstraints = NO;
        [row addSubview:part];
    }
    NSLayoutConstraint* circleAtTop = [circle.topAnchor constraintEqualToAnchor:row.topAnchor];
    NSLayoutConstraint* textAtTop = [text.topAnchor constraintEqualToAnchor:row.topAnchor];
    NSLayoutConstraint* endsWithText = [row.bottomAnchor constraintEqualToAnchor:text.bottomAnchor];
    NSLayoutConstraint* endsWithCircle =
        [row.bottomAnchor constraintEqualToAnchor:circle.bottomAnchor];
    // Whichever of the two reaches higher takes the top, and lower the bottom.
    circleAtTop.priority = NSLayoutPriorityDefaultLow;
    textAtTop.priority = NSLayoutPriorityDefaultLow - 1;
    endsWithText.priority = NSLayoutPriorityDefaultLow;
    endsWithCircle.priority = NSLayoutPriorityDefaultLow - 1;
    [NSLayoutConstraint activateConstraints:@[
        [circle.leadingAnchor constraintEqualToAnchor:row.leadingAnchor],
        [circle.widthAnchor constraintEqualToConstant:diameter],
        [circle.heightAnchor constraintEqualToConstant:diameter],
        [number.centerXAnchor constraintEqualToAnchor:circle.centerXAnchor],
        [number.centerYAnchor constraintEqualToAnchor:circle.centerYAnchor],
        [text.leadingAnchor constraintEqualToAnchor:circle.trailingAnchor
                                           constant:WelcomeView::kStepSpacing],
        [text.trailingAnchor constraintEqualToAnchor:row.trailingAnchor],
        [number.firstBaselineAnchor constraintEqualToAnchor:text.firstBaselineAnchor],
        [circle.topAnchor constraintGreaterThanOrEqualToAnchor:row.topAnchor],
        [text.topAnchor constraintGreaterThanOrEqualToAnchor:row.topAnchor],
        [row.bottomAnchor constraintGreaterThanOrEqualToAnchor:circle.bottomAnchor],
        [row.bottomAnchor constraintGreaterThanOrEqualToAnchor:text.bottomAnchor],
        circleAtTop,
        textAtTop,
        endsWithText,
        endsWithCircle,
    ]];
    return row;
}

NSStackView* pageColumn(const WelcomeView& page) {
    NSStackView* column = [[NSStackView alloc] initWithFrame:NSZeroRect];
    column.orientation = NSUserInterfaceLayoutOrientationVertical;
    column.alignment = NSLayoutAttributeLeading;
    column.spacing = WelcomeView::kStackSpacing;
    const CGFloat padding = WelcomeView::kPagePadding;
    column.edgeInsets = NSEdgeInsetsMake(padding, padding, padding, padding);

    [column addArrangedSubview:wrappingText(page.heading, WelcomeView::kContentWidth)];
    for (const WelcomeView::Step& step : page.steps) {
        NSView* row = stepRow(step);
        [column addArrangedSubview:row];
        [row.widthAnchor constraintEqualToConstant:WelcomeView::kContentWidth].active = YES;
    }
    [column addArrangedSubview:wrappingText(page.closingNote, WelcomeView::kContentWidth)];
    return column;
}

}  // namespace

@implementation TKWelcomeWindowView {
    std::shared_ptr<const WelcomeContent> _content;
}

- (instancetype)initWithContent:(std::shared_ptr<const WelcomeContent>)content {
    self = [super initWithFrame:NSZeroRect];
    if (self) {
        _content = std::move(content);
        [self.widthAnchor constraintEqualToConstant:WelcomeView::kPageWidth].active = YES;
        [self redrawFromModel];
    }
    return self;
}

- (void)redrawFromModel {
    self.subviews = @[];
    NSStackView* column = pageColumn(_content->page);
    pinEdges(column, self);
    // Before the window exists its size comes from this frame; in a window the constraints
    // size it.
    if (!self.window)
        [self setFrameSize:self.fittingSize];
}

@end

namespace tuckly::mac {

TKHostedContentView* makeWelcomeWindowView(std::shared_ptr<const WelcomeContent> content) {
    return [[TKWelcomeWindowView alloc] initWithContent:std::move(content)];
}

}  // namespace tuckly::mac
