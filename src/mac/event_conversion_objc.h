#pragma once

// The core's event values and NSEvent's. Objective-C++ only.

#import <AppKit/AppKit.h>

#include <cstdint>
#include <optional>

#include "platform/application.h"

namespace tuckly::mac {

// event_mask bits as NSEventMask; bits the core does not define are left out.
NSEventMask toNSEventMask(std::uint64_t mask);

// The event's type and modifier flags; none for a type the core does not know.
std::optional<Event> toEvent(NSEvent* event);

}  // namespace tuckly::mac
