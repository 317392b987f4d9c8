#pragma once

// The window server's list of windows (CGWindowListCopyWindowInfo). The answer is kept in its
// platform form, an array of dictionaries, so that the reader in the core decides what a
// missing or malformed entry means, as it must on the real system.

#include <cstdint>
#include <optional>

#include "platform/property_value.h"

namespace tuckly {

// CGWindowListOption bits.
namespace window_list_option {
inline constexpr std::uint32_t all = 0;
inline constexpr std::uint32_t onScreenOnly = 1 << 0;
inline constexpr std::uint32_t onScreenAboveWindow = 1 << 1;
inline constexpr std::uint32_t onScreenBelowWindow = 1 << 2;
inline constexpr std::uint32_t includingWindow = 1 << 3;
inline constexpr std::uint32_t excludeDesktopElements = 1 << 4;
}  // namespace window_list_option

inline constexpr std::uint32_t kNullWindowID = 0;

// Keys of a window's dictionary and of its bounds dictionary.
namespace window_info_key {
inline constexpr const char* number = "kCGWindowNumber";        // integer
inline constexpr const char* layer = "kCGWindowLayer";          // integer
inline constexpr const char* bounds = "kCGWindowBounds";        // dictionary, top-left points
inline constexpr const char* alpha = "kCGWindowAlpha";          // real, 0...1
inline constexpr const char* ownerPID = "kCGWindowOwnerPID";    // integer
inline constexpr const char* ownerName = "kCGWindowOwnerName";  // string
inline constexpr const char* name = "kCGWindowName";            // string, may be absent
inline constexpr const char* boundsX = "X";
inline constexpr const char* boundsY = "Y";
inline constexpr const char* boundsWidth = "Width";
inline constexpr const char* boundsHeight = "Height";
}  // namespace window_info_key

class WindowList {
  public:
    virtual ~WindowList() = default;
    // CGWindowListCopyWindowInfo(options, relativeToWindow): the windows front to back, each a
    // dictionary with the keys above; none when the window server gives no list. Bounds are in
    // top-left global points (origin at the main display's top-left). Safe from any thread.
    virtual std::optional<PropertyValue> copyWindowInfo(std::uint32_t options,
                                                        std::uint32_t relativeToWindow) = 0;
};

}  // namespace tuckly
