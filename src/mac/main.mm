// The process entry of Tuckly.app.

#import <AppKit/AppKit.h>

#include "app/entry.h"
#include "mac/mac_platform.h"

int main() {
    @autoreleasepool {
        // The application object exists before any adapter talks to AppKit.
        [NSApplication sharedApplication];
        tuckly::mac::MacPlatform backend;
        // On macOS this does not return: terminate: calls applicationWillTerminate: and then
        // ends the process, so nothing after NSApplication's run is reached.
        return tuckly::applicationMain(backend.platform());
    }
}
