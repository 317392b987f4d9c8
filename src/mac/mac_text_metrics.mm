#include "mac/mac_text_metrics.h"

#import <AppKit/AppKit.h>

#include "mac/conversions_objc.h"

namespace tuckly::mac {

Size MacTextMetrics::sizeWithSystemFont(const std::string& text, double pointSize) {
    NSDictionary* attributes =
        [NSDictionary dictionaryWithObject:[NSFont systemFontOfSize:pointSize]
                                    forKey:NSFontAttributeName];
    const NSSize size = [toNSString(text) sizeWithAttributes:attributes];
    return {size.width, size.height};
}

}  // namespace tuckly::mac
