#pragma once

// The AppKit views that draw the core's window view models (the Settings page and the Welcome
// page), and what they share. They read the view model, lay it out with native controls and
// send the user's actions back to it; every text and rule is the view model's.

#import <AppKit/AppKit.h>

#include <memory>

#include "app/window_presenter.h"
#include "settings/settings_view.h"

// The root view of a hosted window: it draws its view model and redraws when told the model
// changed.
@interface TKHostedContentView : NSView
// The view model changed: redraws once the current event is over and no menu is being tracked,
// so a control is never rebuilt while it is in use. Calls made before then coalesce.
- (void)modelDidChange;
// For subclasses: re-reads the view model and rebuilds the subviews now.
- (void)redrawFromModel;
@end

// A view filled with one colour, as a rectangle or as the oval its bounds hold.
@interface TKFillView : NSView
- (instancetype)initWithColor:(NSColor*)color oval:(BOOL)oval;
@end

namespace tuckly::mac {

NSColor* toNSColor(SystemColor color);

// Adds the child to the parent, its four edges held to the parent's by constraints.
void pinEdges(NSView* child, NSView* parent);

// The Settings page, at the page's fixed size.
TKHostedContentView* makeSettingsWindowView(std::shared_ptr<SettingsView> model);

// The Welcome page: the page's fixed width and the height its content takes.
TKHostedContentView* makeWelcomeWindowView(std::shared_ptr<const WelcomeContent> content);

}  // namespace tuckly::mac
