// Reading the window list for the frontmost visible window at a point, malformed entries
// included.

#include "status/window_owner.h"

#include <gtest/gtest.h>

#include "platform/window_list.h"

namespace tuckly {
namespace {

namespace key = window_info_key;

PropertyValue window(PropertyDictionary bounds, std::optional<PropertyValue> alpha,
                     std::optional<PropertyValue> owner) {
    PropertyDictionary info{{key::bounds, bounds}};
    if (alpha)
        info[key::alpha] = *alpha;
    if (owner)
        info[key::ownerPID] = *owner;
    return info;
}

PropertyDictionary bounds(double x, double y, double w, double h) {
    return {{key::boundsX, x}, {key::boundsY, y}, {key::boundsWidth, w}, {key::boundsHeight, h}};
}

TEST(WindowOwner, FrontmostVisibleWindowContainingThePoint) {
    const PropertyValue list = PropertyArray{
        window(bounds(0, 0, 50, 50), 1.0, PropertyValue(std::int64_t{7})),     // elsewhere
        window(bounds(90, 0, 100, 100), 0.0, PropertyValue(std::int64_t{8})),  // transparent
        window(bounds(90, 0, 100, 100), std::nullopt, PropertyValue(std::int64_t{9})),
        window(bounds(90, 0, 100, 100), 1.0, PropertyValue(std::int64_t{10})),  // behind
    };
    EXPECT_EQ(frontWindowOwnerAt(list, {100, 10}), 9)
        << "alpha 0 is passed over; a missing alpha counts as visible";
    EXPECT_EQ(frontWindowOwnerAt(list, {10, 10}), 7);
    EXPECT_EQ(frontWindowOwnerAt(list, {50, 10}), std::nullopt) << "far edges are outside";
    EXPECT_EQ(frontWindowOwnerAt(list, {500, 500}), std::nullopt);
}

TEST(WindowOwner, MalformedEntries) {
    PropertyDictionary noBounds{{key::ownerPID, PropertyValue(std::int64_t{1})}};
    PropertyDictionary partialBounds{{key::boundsWidth, 40.0}, {key::boundsHeight, 40.0}};
    struct Case {
        const char* what;
        std::optional<PropertyValue> list;
        std::optional<pid_t> owner;
    };
    const Case cases[] = {
        {"no list", std::nullopt, std::nullopt},
        {"not an array", PropertyValue(PropertyDictionary{}), std::nullopt},
        {"not dictionaries", PropertyValue(PropertyArray{PropertyValue(3)}), std::nullopt},
        {"window without bounds is skipped",
         PropertyArray{noBounds, window(bounds(0, 0, 40, 40), 1.0, PropertyValue(std::int64_t{2}))},
         2},
        {"missing bounds parts count as 0",
         PropertyArray{window(partialBounds, 1.0, PropertyValue(std::int64_t{3}))}, 3},
        {"non-numeric alpha counts as visible",
         PropertyArray{
             window(bounds(0, 0, 40, 40), PropertyValue("x"), PropertyValue(std::int64_t{4}))},
         4},
        {"owner missing", PropertyArray{window(bounds(0, 0, 40, 40), 1.0, std::nullopt)},
         std::nullopt},
        {"owner not an integer",
         PropertyArray{window(bounds(0, 0, 40, 40), 1.0, PropertyValue("12"))}, std::nullopt},
        {"owner beyond 32 bits",
         PropertyArray{window(bounds(0, 0, 40, 40), 1.0, PropertyValue(std::int64_t{1} << 40))},
         std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frontWindowOwnerAt(c.list, {5, 5}), c.owner) << c.what;
}

}  // namespace
}  // namespace tuckly
