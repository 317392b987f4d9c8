#include "mac/mac_images.h"

#import <AppKit/AppKit.h>

#include "mac/conversions_objc.h"
#include "mac/image_conversion_objc.h"

namespace tuckly::mac {

std::optional<Image> MacImages::systemSymbol(const std::string& name,
                                             const std::string& accessibilityDescription) {
    NSImage* symbol = [NSImage imageWithSystemSymbolName:toNSString(name)
                                accessibilityDescription:toNSString(accessibilityDescription)];
    if (!symbol)
        return std::nullopt;
    return Image::symbol(name, accessibilityDescription);
}

// toNSImage draws this app's own identity as NSImageNameApplicationIcon.
Image MacImages::applicationIcon() {
    return Image::applicationIconOf(ownApplicationIdentity());
}

}  // namespace tuckly::mac
