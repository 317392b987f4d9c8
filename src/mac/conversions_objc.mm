#include "mac/conversions_objc.h"

#include <cstdint>
#include <cstring>

namespace tuckly::mac {

NSString* toNSString(const std::string& text) {
    NSString* converted = [[NSString alloc] initWithBytes:text.data()
                                                   length:text.size()
                                                 encoding:NSUTF8StringEncoding];
    return converted != nil ? converted : @"";
}

std::string toStdString(NSString* text) {
    if (text == nil)
        return {};
    NSData* bytes = [text dataUsingEncoding:NSUTF8StringEncoding allowLossyConversion:YES];
    if (bytes == nil || bytes.length == 0)
        return {};
    return std::string(static_cast<const char*>(bytes.bytes), bytes.length);
}

std::optional<std::string> toOptionalString(NSString* text) {
    if (text == nil)
        return std::nullopt;
    return toStdString(text);
}

ScreenRect toScreenRect(NSRect rect) {
    return {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
}

NSRect toNSRect(const ScreenRect& rect) {
    return NSMakeRect(rect.x, rect.y, rect.width, rect.height);
}

ScreenPoint toScreenPoint(NSPoint point) {
    return {point.x, point.y};
}

NSRect toNSRect(const PanelRect& rect) {
    return NSMakeRect(rect.x, rect.y, rect.width, rect.height);
}

Rect toRect(CGRect rect) {
    return {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
}

CGRect toCGRect(const Rect& rect) {
    return CGRectMake(rect.x, rect.y, rect.width, rect.height);
}

namespace {

struct ObjcMaker {
    id operator()(bool v) const { return [NSNumber numberWithBool:v ? YES : NO]; }
    id operator()(std::int64_t v) const { return [NSNumber numberWithLongLong:v]; }
    id operator()(std::uint64_t v) const { return [NSNumber numberWithUnsignedLongLong:v]; }
    id operator()(double v) const { return [NSNumber numberWithDouble:v]; }
    id operator()(const std::string& v) const { return toNSString(v); }
    id operator()(const PropertyData& v) const {
        return [NSData dataWithBytes:v.bytes.data() length:v.bytes.size()];
    }
    id operator()(const PropertyDate& v) const {
        return [NSDate dateWithTimeIntervalSinceReferenceDate:v.sinceReferenceDate];
    }
    id operator()(const PropertyArray& v) const {
        NSMutableArray* array = [NSMutableArray arrayWithCapacity:v.size()];
        for (const PropertyValue& element : v)
            [array addObject:toObjc(element)];
        return array;
    }
    id operator()(const PropertyDictionary& v) const {
        NSMutableDictionary<NSString*, id>* dictionary =
            [NSMutableDictionary dictionaryWithCapacity:v.size()];
        for (const auto& [key, element] : v)
            dictionary[toNSString(key)] = toObjc(element);
        return dictionary;
    }
};

std::optional<PropertyValue> fromNumber(NSNumber* number) {
    if (CFGetTypeID((__bridge CFTypeRef)number) == CFBooleanGetTypeID())
        return PropertyValue(number.boolValue == YES);
    const char* type = number.objCType;
    if (std::strcmp(type, "d") == 0 || std::strcmp(type, "f") == 0)
        return PropertyValue(number.doubleValue);
    // A property list's integers of 2^63 and more come back as unsigned numbers.
    if (std::strcmp(type, "Q") == 0)
        return PropertyValue(static_cast<std::uint64_t>(number.unsignedLongLongValue));
    return PropertyValue(static_cast<std::int64_t>(number.longLongValue));
}

std::optional<PropertyValue> fromArray(NSArray* array) {
    PropertyArray values;
    values.reserve(array.count);
    for (id element in array) {
        std::optional<PropertyValue> value = fromObjc(element);
        if (!value)
            return std::nullopt;
        values.push_back(std::move(*value));
    }
    return PropertyValue(std::move(values));
}

std::optional<PropertyValue> fromDictionary(NSDictionary* dictionary) {
    PropertyDictionary values;
    for (id key in dictionary) {
        if (![key isKindOfClass:[NSString class]])
            return std::nullopt;
        std::optional<PropertyValue> value = fromObjc(dictionary[key]);
        if (!value)
            return std::nullopt;
        values.insert_or_assign(toStdString(key), std::move(*value));
    }
    return PropertyValue(std::move(values));
}

}  // namespace

id toObjc(const PropertyValue& value) {
    return std::visit(ObjcMaker{}, value.storage());
}

std::optional<PropertyValue> fromObjc(id object) {
    if ([object isKindOfClass:[NSString class]])
        return PropertyValue(toStdString(object));
    if ([object isKindOfClass:[NSNumber class]])
        return fromNumber(object);
    if ([object isKindOfClass:[NSDate class]])
        return PropertyValue(PropertyDate{[object timeIntervalSinceReferenceDate]});
    if ([object isKindOfClass:[NSData class]]) {
        NSData* data = object;
        const auto* bytes = static_cast<const std::uint8_t*>(data.bytes);
        return PropertyValue(PropertyData{{bytes, bytes + data.length}});
    }
    if ([object isKindOfClass:[NSArray class]])
        return fromArray(object);
    if ([object isKindOfClass:[NSDictionary class]])
        return fromDictionary(object);
    return std::nullopt;
}

PlatformError toPlatformError(NSError* error) {
    return PlatformError{toStdString(error.localizedDescription)};
}

}  // namespace tuckly::mac
