#include "mac/mac_process_info.h"

#import <Foundation/Foundation.h>

namespace tuckly::mac {

pid_t MacProcessInfo::processIdentifier() const {
    return NSProcessInfo.processInfo.processIdentifier;
}

}  // namespace tuckly::mac
