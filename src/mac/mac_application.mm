#include "mac/mac_application.h"

#import <AppKit/AppKit.h>

#include "mac/event_conversion_objc.h"

// Forwards the application's delegate calls to the core's delegate, which it does not own.
@interface TKApplicationDelegate : NSObject <NSApplicationDelegate>
- (instancetype)initWithDelegate:(tuckly::ApplicationDelegate*)delegate;
@end

@implementation TKApplicationDelegate {
    tuckly::ApplicationDelegate* _delegate;
}

- (instancetype)initWithDelegate:(tuckly::ApplicationDelegate*)delegate {
    if ((self = [super init]))
        _delegate = delegate;
    return self;
}

- (void)applicationDidFinishLaunching:(NSNotification*)notification {
    (void)notification;
    _delegate->applicationDidFinishLaunching();
}

- (void)applicationWillTerminate:(NSNotification*)notification {
    (void)notification;
    _delegate->applicationWillTerminate();
}

- (BOOL)applicationShouldTerminateAfterLastWindowClosed:(NSApplication*)sender {
    (void)sender;
    return _delegate->applicationShouldTerminateAfterLastWindowClosed() ? YES : NO;
}

@end

namespace tuckly::mac {

struct MacApplication::Impl {
    // NSApplication holds its delegate weakly; this is the strong reference.
    TKApplicationDelegate* bridge = nil;
};

MacApplication::MacApplication() : impl_(std::make_unique<Impl>()) {}

MacApplication::~MacApplication() = default;

void MacApplication::setDelegate(ApplicationDelegate* delegate) {
    impl_->bridge =
        delegate != nullptr ? [[TKApplicationDelegate alloc] initWithDelegate:delegate] : nil;
    NSApplication.sharedApplication.delegate = impl_->bridge;
}

void MacApplication::run() {
    // Does not return: terminate: ends the process after applicationWillTerminate:.
    [NSApplication.sharedApplication run];
}

void MacApplication::terminate() {
    [NSApplication.sharedApplication terminate:nil];
}

void MacApplication::activateIgnoringOtherApps() {
    // Newer SDKs mark this call as on its way out; it is the one that activates an agent app
    // before it shows an alert or a window.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
    [NSApplication.sharedApplication activateIgnoringOtherApps:YES];
#pragma clang diagnostic pop
}

std::optional<Event> MacApplication::currentEvent() const {
    NSEvent* event = NSApplication.sharedApplication.currentEvent;
    if (event == nil)
        return std::nullopt;
    return toEvent(event);
}

}  // namespace tuckly::mac
