#pragma once

// What the app reads of an NSScreen. Objective-C++ only.

#import <AppKit/AppKit.h>

#include "platform/screens.h"

namespace tuckly::mac {

Screen toScreen(NSScreen* screen);

}  // namespace tuckly::mac
