#include "mac/mac_login_items.h"

#import <Foundation/Foundation.h>
#import <ServiceManagement/ServiceManagement.h>

#include "mac/conversions_objc.h"

namespace tuckly::mac {

std::optional<PlatformError> MacLoginItems::registerApp() {
    @autoreleasepool {
        NSError* error = nil;
        if ([[SMAppService mainAppService] registerAndReturnError:&error])
            return std::nullopt;
        return toPlatformError(error);
    }
}

std::optional<PlatformError> MacLoginItems::unregisterApp() {
    @autoreleasepool {
        NSError* error = nil;
        if ([[SMAppService mainAppService] unregisterAndReturnError:&error])
            return std::nullopt;
        return toPlatformError(error);
    }
}

LoginItemStatus MacLoginItems::status() {
    @autoreleasepool {
        return loginItemStatusFromRaw(static_cast<long>([SMAppService mainAppService].status));
    }
}

}  // namespace tuckly::mac
