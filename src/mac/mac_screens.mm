#include "mac/mac_screens.h"

#import <AppKit/AppKit.h>

#include "mac/conversions_objc.h"
#include "mac/screen_objc.h"

namespace tuckly::mac {

Screen toScreen(NSScreen* screen) {
    return Screen{toScreenRect(screen.frame), toScreenRect(screen.visibleFrame),
                  screen.backingScaleFactor};
}

std::vector<Screen> MacScreens::screens() {
    std::vector<Screen> list;
    for (NSScreen* screen in [NSScreen screens])
        list.push_back(toScreen(screen));
    return list;
}

}  // namespace tuckly::mac
