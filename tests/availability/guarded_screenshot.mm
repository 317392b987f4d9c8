// The screenshot call as it is written for a floor below macOS 14.0: inside an @available
// block, with what older systems do instead in the else branch. The availability check must
// accept it (check_availability_test.py).

#import <ScreenCaptureKit/ScreenCaptureKit.h>

bool captureMenuBar(SCContentFilter* filter, SCStreamConfiguration* configuration) {
    if (@available(macOS 14.0, *)) {
        // Nested braces must not end the guarded block early.
        if (filter != nil) {
            [SCScreenshotManager captureImageWithFilter:filter
                                          configuration:configuration
                                      completionHandler:^(CGImageRef, NSError*){
                                      }];
        }
        return true;
    } else {
        // No SCScreenshotManager before macOS 14: the row shows names and symbols.
        return false;
    }
}
