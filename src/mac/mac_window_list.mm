#include "mac/mac_window_list.h"

#import <CoreGraphics/CoreGraphics.h>
#import <Foundation/Foundation.h>

#include "mac/conversions_objc.h"

namespace tuckly::mac {

namespace {

CGWindowListOption toCGWindowListOption(std::uint32_t options) {
    namespace option = window_list_option;
    CGWindowListOption system = kCGWindowListOptionAll;
    if (options & option::onScreenOnly)
        system |= kCGWindowListOptionOnScreenOnly;
    if (options & option::onScreenAboveWindow)
        system |= kCGWindowListOptionOnScreenAboveWindow;
    if (options & option::onScreenBelowWindow)
        system |= kCGWindowListOptionOnScreenBelowWindow;
    if (options & option::includingWindow)
        system |= kCGWindowListOptionIncludingWindow;
    if (options & option::excludeDesktopElements)
        system |= kCGWindowListExcludeDesktopElements;
    return system;
}

// A window's dictionary key by key, so that one value with no property-list form costs only
// that key and not the window (the core decides what a missing key means).
PropertyValue windowEntry(NSDictionary* window) {
    PropertyDictionary entry;
    for (id key in window) {
        if (![key isKindOfClass:[NSString class]])
            continue;
        if (std::optional<PropertyValue> value = fromObjc([window objectForKey:key]))
            entry.emplace(toStdString(static_cast<NSString*>(key)), std::move(*value));
    }
    return entry;
}

}  // namespace

std::optional<PropertyValue> MacWindowList::copyWindowInfo(std::uint32_t options,
                                                           std::uint32_t relativeToWindow) {
    @autoreleasepool {
        NSArray* windows = CFBridgingRelease(
            CGWindowListCopyWindowInfo(toCGWindowListOption(options), relativeToWindow));
        if (!windows)
            return std::nullopt;
        PropertyArray list;
        list.reserve(windows.count);
        for (id window in windows) {
            if ([window isKindOfClass:[NSDictionary class]]) {
                list.push_back(windowEntry(static_cast<NSDictionary*>(window)));
            } else if (std::optional<PropertyValue> other = fromObjc(window)) {
                list.push_back(std::move(*other));  // kept: the core refuses such a list
            }
        }
        return PropertyValue(std::move(list));
    }
}

}  // namespace tuckly::mac
