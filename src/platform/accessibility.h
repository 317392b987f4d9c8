#pragma once

// The Accessibility API (AXUIElement) as the app uses it: the permission, application
// elements, the messaging timeout, attribute values, actions and hit-testing. Every call is
// safe from any thread; requests to other processes block until they answer or time out.

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/geometry.h"

namespace tuckly {

// AXError codes.
using AXError = std::int32_t;
inline constexpr AXError kAXErrorSuccess = 0;
inline constexpr AXError kAXErrorFailure = -25200;
inline constexpr AXError kAXErrorIllegalArgument = -25201;
inline constexpr AXError kAXErrorInvalidUIElement = -25202;
inline constexpr AXError kAXErrorCannotComplete = -25204;
inline constexpr AXError kAXErrorAttributeUnsupported = -25205;
inline constexpr AXError kAXErrorActionUnsupported = -25206;
inline constexpr AXError kAXErrorAPIDisabled = -25211;
inline constexpr AXError kAXErrorNoValue = -25212;

// An AXUIElementRef. Opaque: only the backend that made it knows what it stands for.
class AXUIElement {
  public:
    virtual ~AXUIElement() = default;
};
using AXElementRef = std::shared_ptr<const AXUIElement>;

// An AXValueRef: a boxed CGPoint or CGSize (the types the app reads).
enum class AXValueType : int { cgPoint = 1, cgSize = 2 };
struct AXValue {
    AXValueType type = AXValueType::cgPoint;
    double first = 0;   // x or width
    double second = 0;  // y or height
};

// AXValueGetValue for the two types: fills `out` and answers true when the value holds that
// type; otherwise answers false and leaves `out` as it was.
inline bool axValueGetPoint(const AXValue& value, Point& out) {
    if (value.type != AXValueType::cgPoint)
        return false;
    out = {value.first, value.second};
    return true;
}
inline bool axValueGetSize(const AXValue& value, Size& out) {
    if (value.type != AXValueType::cgSize)
        return false;
    out = {value.first, value.second};
    return true;
}

// What AXUIElementCopyAttributeValue can hand back: an element, a list of elements (CFArray),
// a string, an AXValue, or a number (CFNumber / CFBoolean).
using AXAttributeValue =
    std::variant<AXElementRef, std::vector<AXElementRef>, std::string, AXValue, double>;

struct AXCopyResult {
    AXError error = kAXErrorFailure;
    std::optional<AXAttributeValue> value;  // may be none even with kAXErrorSuccess
};

struct AXElementResult {
    AXError error = kAXErrorFailure;
    AXElementRef element;  // may be null even with kAXErrorSuccess
};

class Accessibility {
  public:
    virtual ~Accessibility() = default;

    // AXIsProcessTrusted.
    virtual bool isProcessTrusted() = 0;
    // AXIsProcessTrustedWithOptions with kAXTrustedCheckOptionPrompt set to true: the system
    // shows its permission prompt when the app is not trusted yet.
    virtual bool isProcessTrustedWithPrompt() = 0;

    // AXUIElementCreateApplication. Never null; requests to a process that is not running fail.
    virtual AXElementRef createApplication(pid_t pid) = 0;
    // AXUIElementSetMessagingTimeout: later requests through this element object give up
    // after `seconds`; 0 restores the system's default (about 6 s). It covers that one object
    // only: elements read from it (its children, an attribute's element, the element at a
    // point) start again with the default until their own timeout is set. Local: it sends
    // nothing to the other process.
    virtual AXError setMessagingTimeout(const AXElementRef& element, float seconds) = 0;
    // AXUIElementCopyAttributeValue.
    virtual AXCopyResult copyAttributeValue(const AXElementRef& element,
                                            const std::string& attribute) = 0;
    // AXUIElementPerformAction.
    virtual AXError performAction(const AXElementRef& element, const std::string& action) = 0;
    // AXUIElementCopyElementAtPosition: x and y in top-left screen points.
    virtual AXElementResult copyElementAtPosition(const AXElementRef& application, float x,
                                                  float y) = 0;
};

}  // namespace tuckly
