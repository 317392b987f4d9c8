#pragma once

// The one home for turning the core's values into Foundation and AppKit values and back.
// Objective-C++ only. No conversion here flips coordinates: Core Graphics global and
// Accessibility rectangles are top-left already and AppKit's are bottom-left already; the
// flips between the two are the core's (toTopLeft / toBottomLeft in platform/geometry.h).

#import <Foundation/Foundation.h>

#include <optional>
#include <string>

#include "platform/error.h"
#include "platform/geometry.h"
#include "platform/panel_host.h"
#include "platform/property_value.h"

NS_ASSUME_NONNULL_BEGIN

namespace tuckly::mac {

// UTF-8 text. Bytes that are not valid UTF-8 cannot make an NSString: they give the empty
// string rather than nil, so a caller never hands nil to a method that requires a string.
NSString* toNSString(const std::string& text);
// nil gives "". Characters UTF-8 cannot hold (unpaired surrogates) become '?'.
std::string toStdString(NSString* _Nullable text);
// nil gives none.
std::optional<std::string> toOptionalString(NSString* _Nullable text);

// AppKit screen space (bottom-left origin) as it is.
ScreenRect toScreenRect(NSRect rect);
NSRect toNSRect(const ScreenRect& rect);
ScreenPoint toScreenPoint(NSPoint point);
// A frame inside an unflipped content view: the view's own bottom-left space.
NSRect toNSRect(const PanelRect& rect);

// Core Graphics global / Accessibility space (top-left origin) as it is.
Rect toRect(CGRect rect);
CGRect toCGRect(const Rect& rect);

// Property-list values: NSString, NSNumber (a bool as a CFBoolean, an integer as a long long,
// a real as a double), NSDate, NSData, NSArray and NSDictionary with string keys.
id toObjc(const PropertyValue& value);
// The reverse. An NSNumber is a bool when it is a CFBoolean, a double when its objCType is
// "f" or "d", else an integer. nil, any other class, or an array or dictionary holding one
// (or a dictionary with a key that is not a string) gives none as a whole.
std::optional<PropertyValue> fromObjc(id _Nullable object);

// nil gives an empty description.
PlatformError toPlatformError(NSError* _Nullable error);

}  // namespace tuckly::mac

NS_ASSUME_NONNULL_END
