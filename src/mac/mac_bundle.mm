#include "mac/mac_bundle.h"

#import <Foundation/Foundation.h>

#include "mac/conversions_objc.h"

namespace tuckly::mac {

std::string MacBundle::bundlePath() const {
    @autoreleasepool {
        return toStdString(NSBundle.mainBundle.bundleURL.path);
    }
}

std::optional<std::string> MacBundle::bundleIdentifier() const {
    @autoreleasepool {
        return toOptionalString(NSBundle.mainBundle.bundleIdentifier);
    }
}

}  // namespace tuckly::mac
