#include "mac/mac_localization.h"

#import <Foundation/Foundation.h>

#include "mac/conversions_objc.h"

namespace tuckly::mac {

std::string MacLocalization::localizedString(const std::string& key) {
    @autoreleasepool {
        // The key is the English text, so it is also the value for a key the table lacks.
        NSString* text = toNSString(key);
        return toStdString([NSBundle.mainBundle localizedStringForKey:text value:text table:nil]);
    }
}

std::string MacLocalization::localizedCount(const std::string& key, long long count) {
    @autoreleasepool {
        // For a key of the .stringsdict the bundle answers with a format that carries the
        // plural forms; localizedStringWithFormat picks the one the user's language needs.
        NSString* text = toNSString(key);
        NSString* format = [NSBundle.mainBundle localizedStringForKey:text value:text table:nil];
        return toStdString([NSString localizedStringWithFormat:format, count]);
    }
}

}  // namespace tuckly::mac
