#include "status/window_owner.h"

#include <cstdint>
#include <limits>
#include <string>

#include "platform/window_list.h"

namespace tuckly {

namespace {

std::optional<double> numberOf(const PropertyValue& value) {
    if (const auto* integer = value.get<std::int64_t>())
        return static_cast<double>(*integer);
    if (const auto* real = value.get<double>())
        return *real;
    return std::nullopt;
}

const PropertyValue* entryOf(const PropertyDictionary& dictionary, const char* key) {
    auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &found->second;
}

double boundsPart(const PropertyDictionary& bounds, const char* key) {
    const PropertyValue* value = entryOf(bounds, key);
    return value ? numberOf(*value).value_or(0) : 0;
}

bool isTransparent(const PropertyDictionary& window) {
    const PropertyValue* alpha = entryOf(window, window_info_key::alpha);
    if (!alpha)
        return false;
    const std::optional<double> number = numberOf(*alpha);
    return number && *number <= 0;
}

std::optional<pid_t> ownerOf(const PropertyDictionary& window) {
    const PropertyValue* owner = entryOf(window, window_info_key::ownerPID);
    const auto* pid = owner ? owner->get<std::int64_t>() : nullptr;
    if (!pid || *pid < std::numeric_limits<std::int32_t>::min() ||
        *pid > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<pid_t>(*pid);
}

}  // namespace

std::optional<pid_t> frontWindowOwnerAt(const std::optional<PropertyValue>& windowList,
                                        Point point) {
    const auto* windows = windowList ? windowList->get<PropertyArray>() : nullptr;
    if (!windows)
        return std::nullopt;
    for (const PropertyValue& entry : *windows) {
        if (!entry.is<PropertyDictionary>())
            return std::nullopt;  // not an array of dictionaries: no usable list at all
    }
    for (const PropertyValue& entry : *windows) {
        const auto& window = *entry.get<PropertyDictionary>();
        const PropertyValue* boundsValue = entryOf(window, window_info_key::bounds);
        const auto* bounds = boundsValue ? boundsValue->get<PropertyDictionary>() : nullptr;
        if (!bounds)
            continue;
        const Rect frame{boundsPart(*bounds, window_info_key::boundsX),
                         boundsPart(*bounds, window_info_key::boundsY),
                         boundsPart(*bounds, window_info_key::boundsWidth),
                         boundsPart(*bounds, window_info_key::boundsHeight)};
        if (!frame.contains(point))
            continue;
        if (isTransparent(window))
            continue;
        return ownerOf(window);
    }
    return std::nullopt;
}

}  // namespace tuckly
