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
    Image image;
    image.kind = Image::Kind::symbol;
    image.name = name;
    image.accessibilityDescription = accessibilityDescription;
    return image;
}

// toNSImage draws this app's own identity as NSImageNameApplicationIcon.
Image MacImages::applicationIcon() {
    Image image;
    image.kind = Image::Kind::applicationIcon;
    image.name = ownApplicationIdentity();
    return image;
}

}  // namespace tuckly::mac
