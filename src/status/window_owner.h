#pragma once

// Reading the window server's list of windows (front to back): the frontmost visible window at
// a point, and the status items' windows. The list comes in its platform form, so every
// missing or malformed entry has a meaning here: a window without bounds is passed over, a
// missing part of the bounds counts as 0, a missing or non-numeric alpha counts as visible, an
// owner that is no 32-bit integer is none.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/geometry.h"
#include "platform/property_value.h"

namespace tuckly {

// The on-screen windows without desktop elements: the options windowOwnerAt asks for.
inline constexpr std::uint32_t kRevealWindowListOptions = 0x11;

// The owner of the first window whose bounds contain the point (top-left points) and whose
// alpha is above 0; none when no window matches or the matching one names no owner. A list
// that is absent or not an array of dictionaries counts as empty.
std::optional<pid_t> frontWindowOwnerAt(const std::optional<PropertyValue>& windowList,
                                        Point point);

// The on-screen windows only: what statusWindowsIn reads.
inline constexpr std::uint32_t kStatusWindowListOptions = 0x1;
// kCGStatusWindowLevel: the level of the status items' windows.
inline constexpr std::int64_t kStatusWindowLayer = 25;

// A status item's window as the window server lists it. The owner is opaque: on some systems
// every such window belongs to one system process, not to the app that made the item.
struct StatusWindow {
    std::optional<pid_t> owner;
    Rect bounds;
    friend bool operator<(const StatusWindow& a, const StatusWindow& b) {
        return std::tie(a.owner, a.bounds.x, a.bounds.y, a.bounds.width, a.bounds.height) <
               std::tie(b.owner, b.bounds.x, b.bounds.y, b.bounds.width, b.bounds.height);
    }
    friend bool operator==(const StatusWindow&, const StatusWindow&) = default;
};

// The windows at the status-window level with their bounds, sorted (the list's front-to-back
// order says nothing about the bar); none when there is no usable list.
std::optional<std::vector<StatusWindow>> statusWindowsIn(
    const std::optional<PropertyValue>& windowList);

}  // namespace tuckly
