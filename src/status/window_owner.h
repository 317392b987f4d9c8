#pragma once

// Reading the window server's list of windows (front to back) for the frontmost visible window
// at a point. The list comes in its platform form, so every missing or malformed entry has a
// meaning here: a window without bounds is passed over, a missing part of the bounds counts as
// 0, a missing or non-numeric alpha counts as visible, an owner that is no 32-bit integer is
// none.

#include <sys/types.h>

#include <optional>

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

}  // namespace tuckly
