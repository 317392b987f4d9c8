#include "mac/mac_windows.h"

#import <AppKit/AppKit.h>

#include <utility>

#include "mac/conversions_objc.h"
#include "mac/hosted_views_objc.h"

// Hosts the AppKit drawing of a view model as its root view, and tells the model when the view
// comes on screen.
@interface TKHostingViewController : NSViewController
- (instancetype)initWithHostedView:(std::shared_ptr<tuckly::HostedView>)hosted;
@end

@implementation TKHostingViewController {
    std::shared_ptr<tuckly::HostedView> _hosted;
    TKHostedContentView* _content;
}

- (instancetype)initWithHostedView:(std::shared_ptr<tuckly::HostedView>)hosted {
    self = [super initWithNibName:nil bundle:nil];
    if (self)
        _hosted = std::move(hosted);
    return self;
}

- (void)loadView {
    TKHostedContentView* content = nil;
    if (auto settings = std::dynamic_pointer_cast<tuckly::SettingsView>(_hosted)) {
        content = tuckly::mac::makeSettingsWindowView(std::move(settings));
    } else if (auto welcome = std::dynamic_pointer_cast<tuckly::WelcomeContent>(_hosted)) {
        content = tuckly::mac::makeWelcomeWindowView(std::move(welcome));
    } else {
        // A view model this backend cannot draw: an empty view.
        content = [[TKHostedContentView alloc] initWithFrame:NSZeroRect];
    }
    _content = content;
    self.view = content;
    __weak TKHostedContentView* drawn = content;
    _hosted->setOnChange([drawn] { [drawn modelDidChange]; });
}

- (void)viewDidAppear {
    [super viewDidAppear];
    _hosted->viewDidAppear();
    [_content modelDidChange];
}

- (void)viewDidDisappear {
    [super viewDidDisappear];
    _hosted->viewDidDisappear();
}

@end

namespace tuckly::mac {

namespace {

class MacWindow final : public Window {
  public:
    explicit MacWindow(NSWindow* window) : window_(window) {}

    void setTitle(const std::string& title) override { window_.title = toNSString(title); }
    void setStyleMask(std::uint64_t styleMask) override {
        window_.styleMask = static_cast<NSWindowStyleMask>(styleMask);
    }
    void setReleasedWhenClosed(bool released) override { window_.releasedWhenClosed = released; }
    void center() override { [window_ center]; }
    void makeKeyAndOrderFront() override { [window_ makeKeyAndOrderFront:nil]; }
    void close() override { [window_ close]; }
    bool isVisible() const override { return window_.visible; }

  private:
    NSWindow* window_;
};

}  // namespace

std::shared_ptr<Window> MacWindows::windowWithContentView(std::shared_ptr<HostedView> view) {
    TKHostingViewController* controller =
        [[TKHostingViewController alloc] initWithHostedView:std::move(view)];
    return std::make_shared<MacWindow>([NSWindow windowWithContentViewController:controller]);
}

}  // namespace tuckly::mac
