#include "mac/event_conversion_objc.h"

namespace tuckly::mac {

namespace {

struct MaskBit {
    std::uint64_t core;
    NSEventMask system;
};
constexpr MaskBit kMaskBits[] = {
    {event_mask::leftMouseDown, NSEventMaskLeftMouseDown},
    {event_mask::leftMouseUp, NSEventMaskLeftMouseUp},
    {event_mask::rightMouseDown, NSEventMaskRightMouseDown},
    {event_mask::rightMouseUp, NSEventMaskRightMouseUp},
    {event_mask::mouseMoved, NSEventMaskMouseMoved},
};

struct FlagBit {
    std::uint64_t core;
    NSEventModifierFlags system;
};
constexpr FlagBit kFlagBits[] = {
    {modifier_flag::shift, NSEventModifierFlagShift},
    {modifier_flag::control, NSEventModifierFlagControl},
    {modifier_flag::option, NSEventModifierFlagOption},
    {modifier_flag::command, NSEventModifierFlagCommand},
};

std::optional<EventType> toEventType(NSEventType type) {
    switch (type) {
        case NSEventTypeLeftMouseDown:
            return EventType::leftMouseDown;
        case NSEventTypeLeftMouseUp:
            return EventType::leftMouseUp;
        case NSEventTypeRightMouseDown:
            return EventType::rightMouseDown;
        case NSEventTypeRightMouseUp:
            return EventType::rightMouseUp;
        case NSEventTypeMouseMoved:
            return EventType::mouseMoved;
        case NSEventTypeKeyDown:
            return EventType::keyDown;
        default:
            return std::nullopt;
    }
}

}  // namespace

NSEventMask toNSEventMask(std::uint64_t mask) {
    NSEventMask system = 0;
    for (const MaskBit& bit : kMaskBits) {
        if (mask & bit.core)
            system |= bit.system;
    }
    return system;
}

std::optional<Event> toEvent(NSEvent* event) {
    const std::optional<EventType> type = toEventType(event.type);
    if (!type)
        return std::nullopt;
    const NSEventModifierFlags flags = event.modifierFlags;
    Event converted{*type, 0};
    // A global monitor's events have no window, so this is already in screen coordinates.
    if (event.window == nil)
        converted.location = ScreenPoint{event.locationInWindow.x, event.locationInWindow.y};
    for (const FlagBit& bit : kFlagBits) {
        if (flags & bit.system)
            converted.modifierFlags |= bit.core;
    }
    return converted;
}

}  // namespace tuckly::mac
