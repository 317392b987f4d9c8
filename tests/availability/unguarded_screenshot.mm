// A deliberately broken copy of the row's screenshot call: SCScreenshotManager (macOS 14.0)
// called with no @available guard. It parses, as it would compile on a Mac; for a floor below
// 14.0 scripts/check-availability.py must reject it (check_availability_test.py).

#import <ScreenCaptureKit/ScreenCaptureKit.h>

void captureMenuBar(SCContentFilter* filter, SCStreamConfiguration* configuration) {
    [SCScreenshotManager captureImageWithFilter:filter
                                  configuration:configuration
                              completionHandler:^(CGImageRef, NSError*){
                              }];
}
