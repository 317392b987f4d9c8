#include "mac/mac_screen_capture_access.h"

#import <CoreGraphics/CoreGraphics.h>

namespace tuckly::mac {

bool MacScreenCaptureAccess::preflight() {
    return CGPreflightScreenCaptureAccess();
}

bool MacScreenCaptureAccess::request() {
    return CGRequestScreenCaptureAccess();
}

}  // namespace tuckly::mac
