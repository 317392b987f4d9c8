// Runs on a Mac only (the AppKit backend's test sources); on Linux it is syntax-checked.
// What the core reads of the window server and the displays, in the forms it relies on.

#include <gtest/gtest.h>

#include <cstdint>

#include "mac/event_conversion_objc.h"
#include "mac/mac_screens.h"
#include "mac/mac_window_list.h"

namespace tuckly::mac {
namespace {

TEST(MacWindowList, EveryWindowIsADictionaryWithIntegerOwnerAndNumericBounds) {
    MacWindowList windowList;
    const std::optional<PropertyValue> list =
        windowList.copyWindowInfo(window_list_option::onScreenOnly, kNullWindowID);
    ASSERT_TRUE(list);
    const auto* windows = list->get<PropertyArray>();
    ASSERT_NE(windows, nullptr);
    for (const PropertyValue& entry : *windows) {
        const auto* window = entry.get<PropertyDictionary>();
        ASSERT_NE(window, nullptr);
        // The core takes an owner only as an integer and a bounds part only as a number.
        if (auto owner = window->find(window_info_key::ownerPID); owner != window->end())
            EXPECT_TRUE(owner->second.is<std::int64_t>());
        if (auto number = window->find(window_info_key::number); number != window->end())
            EXPECT_TRUE(number->second.is<std::int64_t>());
        auto bounds = window->find(window_info_key::bounds);
        ASSERT_NE(bounds, window->end());
        const auto* parts = bounds->second.get<PropertyDictionary>();
        ASSERT_NE(parts, nullptr);
        for (const char* key : {window_info_key::boundsX, window_info_key::boundsY,
                                window_info_key::boundsWidth, window_info_key::boundsHeight}) {
            auto part = parts->find(key);
            ASSERT_NE(part, parts->end()) << key;
            EXPECT_TRUE(part->second.is<double>() || part->second.is<std::int64_t>()) << key;
        }
    }
}

TEST(MacScreens, TheFirstScreenIsTheOneAtTheOriginOfTheGlobalSpace) {
    const std::vector<Screen> screens = MacScreens().screens();
    if (screens.empty())
        GTEST_SKIP() << "no display attached";
    EXPECT_EQ(screens.front().frame.x, 0);
    EXPECT_EQ(screens.front().frame.y, 0);
    for (const Screen& screen : screens) {
        EXPECT_GE(screen.backingScaleFactor, 1);
        EXPECT_GE(screen.visibleFrame.minX(), screen.frame.minX());
        EXPECT_LE(screen.visibleFrame.maxY(), screen.frame.maxY());
    }
}

TEST(EventConversion, MaskBitsAndModifierFlagsMeanWhatAppKitMeans) {
    EXPECT_EQ(toNSEventMask(event_mask::leftMouseUp | event_mask::rightMouseUp),
              NSEventMaskLeftMouseUp | NSEventMaskRightMouseUp);
    EXPECT_EQ(toNSEventMask(event_mask::leftMouseDown | event_mask::rightMouseDown),
              NSEventMaskLeftMouseDown | NSEventMaskRightMouseDown);
    EXPECT_EQ(toNSEventMask(event_mask::mouseMoved), NSEventMaskMouseMoved);

    NSEvent* controlRightUp =
        [NSEvent mouseEventWithType:NSEventTypeRightMouseUp
                           location:NSZeroPoint
                      modifierFlags:NSEventModifierFlagControl | NSEventModifierFlagCapsLock
                          timestamp:0
                       windowNumber:0
                            context:nil
                        eventNumber:0
                         clickCount:1
                           pressure:0];
    ASSERT_NE(controlRightUp, nil);
    const std::optional<Event> event = toEvent(controlRightUp);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->type, EventType::rightMouseUp);
    EXPECT_EQ(event->modifierFlags, modifier_flag::control);  // caps lock is not the core's
}

}  // namespace
}  // namespace tuckly::mac
