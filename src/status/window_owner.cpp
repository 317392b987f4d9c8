#include "status/window_owner.h"

#include <algorithm>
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

std::optional<Rect> boundsOf(const PropertyDictionary& window) {
    const PropertyValue* boundsValue = entryOf(window, window_info_key::bounds);
    const auto* bounds = boundsValue ? boundsValue->get<PropertyDictionary>() : nullptr;
    if (!bounds)
        return std::nullopt;
    return Rect{boundsPart(*bounds, window_info_key::boundsX),
                boundsPart(*bounds, window_info_key::boundsY),
                boundsPart(*bounds, window_info_key::boundsWidth),
                boundsPart(*bounds, window_info_key::boundsHeight)};
}

// The list's windows; none when it is absent or not an array of dictionaries.
std::optional<std::vector<const PropertyDictionary*>> windowsOf(
    const std::optional<PropertyValue>& windowList) {
    const auto* entries = windowList ? windowList->get<PropertyArray>() : nullptr;
    if (!entries)
        return std::nullopt;
    std::vector<const PropertyDictionary*> windows;
    for (const PropertyValue& entry : *entries) {
        const auto* window = entry.get<PropertyDictionary>();
        if (!window)
            return std::nullopt;
        windows.push_back(window);
    }
    return windows;
}

}  // namespace

std::optional<pid_t> frontWindowOwnerAt(const std::optional<PropertyValue>& windowList,
                                        Point point) {
    const auto windows = windowsOf(windowList);
    if (!windows)
        return std::nullopt;
    for (const PropertyDictionary* window : *windows) {
        const std::optional<Rect> frame = boundsOf(*window);
        if (!frame || !frame->contains(point))
            continue;
        if (isTransparent(*window))
            continue;
        return ownerOf(*window);
    }
    return std::nullopt;
}

std::optional<std::vector<StatusWindow>> statusWindowsIn(
    const std::optional<PropertyValue>& windowList) {
    const auto windows = windowsOf(windowList);
    if (!windows)
        return std::nullopt;
    std::vector<StatusWindow> found;
    for (const PropertyDictionary* window : *windows) {
        const PropertyValue* layer = entryOf(*window, window_info_key::layer);
        const auto* level = layer ? layer->get<std::int64_t>() : nullptr;
        if (!level || *level != kStatusWindowLayer)
            continue;
        if (const std::optional<Rect> frame = boundsOf(*window))
            found.push_back({ownerOf(*window), *frame});
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace tuckly
