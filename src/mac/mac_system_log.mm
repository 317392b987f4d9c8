#include "mac/mac_system_log.h"

#import <Foundation/Foundation.h>

#include "mac/conversions_objc.h"

namespace tuckly::mac {

void MacSystemLog::log(const std::string& message) {
    @autoreleasepool {
        // The message is an argument, never the format: a '%' in it is printed as it is.
        NSLog(@"%@", toNSString(message));
    }
}

}  // namespace tuckly::mac
