#pragma once

// The three ways the app reads attributes of Accessibility elements, and how it opens a
// process's application element. Every read degrades to an empty or absent answer.
//
// A messaging timeout covers one element object only, and an element read from another starts
// with the system's default of about 6 s. So every element the app obtains passes through
// here and gets the app's timeout before anything is asked of it: the application element, an
// attribute's element, each child, the element at a point. Code outside this file never calls
// copyAttributeValue or copyElementAtPosition itself.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/accessibility.h"
#include "platform/geometry.h"

namespace tuckly {

namespace ax_attribute {
inline constexpr const char* kExtrasMenuBar = "AXExtrasMenuBar";
inline constexpr const char* kChildren = "AXChildren";
inline constexpr const char* kRole = "AXRole";
inline constexpr const char* kIdentifier = "AXIdentifier";
inline constexpr const char* kPosition = "AXPosition";
inline constexpr const char* kSize = "AXSize";
}  // namespace ax_attribute

inline constexpr const char* kAXGroupRole = "AXGroup";
inline constexpr const char* kAXPressAction = "AXPress";

// One unresponsive process may delay a request by this long, and no more.
inline constexpr float kMessagingTimeoutSeconds = 0.15f;

// The process's application element, with the messaging timeout set.
AXElementRef applicationElement(Accessibility& ax, pid_t pid);
// The element at a point (top-left screen points) within the application's process, with the
// messaging timeout set; null on an error or when there is none.
AXElementRef axElementAtPosition(Accessibility& ax, const AXElementRef& application, Point point);

// The children of the process's status-item area ("AXExtrasMenuBar" of its application
// element, read with the messaging timeout): an app's menu-bar items, or the menu-bar agent's
// items and groups. Empty when the process has no such area or does not answer.
std::vector<AXElementRef> statusItemAreaChildren(Accessibility& ax, pid_t pid);

// The attribute when it holds an element (with the messaging timeout set); none on an error, a
// null or another type.
AXElementRef axElement(Accessibility& ax, const AXElementRef& element,
                       const std::string& attribute);
// "AXChildren", each child with the messaging timeout set; empty when absent or not a list.
std::vector<AXElementRef> axChildren(Accessibility& ax, const AXElementRef& element);
// "AXPosition" and "AXSize"; a missing part is zero.
Rect axFrame(Accessibility& ax, const AXElementRef& element);
// The attribute when it is a string; none otherwise.
std::optional<std::string> axString(Accessibility& ax, const AXElementRef& element,
                                    const std::string& attribute);

}  // namespace tuckly
