#include "sim/menubar/menu_bar_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace tuckly::sim {
namespace {

// One 1000-point screen, a 100-point clock, Wi-Fi (code 6, 30 points) and battery (code 0,
// 42 points); three apps launched in order, one of them with two items, one without a bundle
// identifier; Tuckly's square toggle (24 points on a 24-point bar).
BarLayoutInput desktop() {
    BarLayoutInput input;
    input.screens = {ScreenConfig{ScreenRect{0, 0, 1000, 700}, 2, 24}};
    input.clockWidth = 100;
    input.agentPid = 300;
    input.systemItems = {{"wifi", 6, 30}, {"battery", 0, 42}};
    input.apps = {
        {401, "com.first", "com.first", true, {20}},
        {402, "com.second", "com.second", true, {10, 16}},
        {403, "process:bare", std::nullopt, false, {12}},
    };
    input.ownItems = {{500, "com.quillmoor.tuckly", "com.quillmoor.tuckly", true, -2, {}}};
    return input;
}

struct Placed {
    std::string key;
    int itemIndex;
    double x;
    double width;
    friend bool operator==(const Placed&, const Placed&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Placed& p) {
        return out << p.key << "#" << p.itemIndex << " x=" << p.x << " w=" << p.width;
    }
};

std::vector<Placed> onBar(const BarLayoutInput& input) {
    std::vector<Placed> placed;
    for (const auto& item : layOutMenuBars(input)) {
        if (item.onBar)
            placed.push_back({item.key, item.itemIndex, item.frame.x, item.frame.width});
    }
    return placed;
}

std::vector<std::string> keysOnBar(const BarLayoutInput& input) {
    std::vector<std::string> keys;
    for (const auto& item : onBar(input))
        keys.push_back(item.key);
    return keys;
}

TEST(MenuBarLayout, ItemsAreFlushFromTheRightEdgeWithNewerAppsFurtherLeft) {
    const std::vector<Placed> expected = {
        {"com.quillmoor.tuckly", 0, 726, 24},  // no stored position: leftmost
        {"process:bare", 0, 750, 12},
        {"com.second", 1, 762, 16},
        {"com.second", 0, 778, 10},
        {"com.first", 0, 788, 20},
        {"system-item:battery", 0, 808, 42},
        {"system-item:wifi", 0, 850, 30},
        {"clock", 0, 880, 120},
    };
    auto input = desktop();
    input.clockWidth = 120;  // 1000 - 120 = 880
    EXPECT_EQ(onBar(input), expected);

    const auto items = layOutMenuBars(input);
    for (const auto& item : items) {
        EXPECT_EQ(item.frame.y, 0);
        EXPECT_EQ(item.frame.height, 24);
        EXPECT_EQ(item.screen, 0);
    }
    EXPECT_EQ(items.back().owner, 300);  // the clock belongs to the menu-bar agent
    EXPECT_EQ(items.back().kind, BarItemKind::clock);
}

TEST(MenuBarLayout, StoredPositionPlacesTheToggleLeftOfEveryItemWithinThatDistance) {
    struct Case {
        double position;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // Right of the clock is impossible: the clock stays rightmost.
        {0,
         {"process:bare", "com.second", "com.second", "com.first", "system-item:battery",
          "system-item:wifi", "com.quillmoor.tuckly", "clock"}},
        // Exactly the clock's width (the seeded 120 with a 120-point clock): next to the clock.
        {100,
         {"process:bare", "com.second", "com.second", "com.first", "system-item:battery",
          "system-item:wifi", "com.quillmoor.tuckly", "clock"}},
        // Inside Wi-Fi (100..130): Wi-Fi does not lie wholly within it.
        {120,
         {"process:bare", "com.second", "com.second", "com.first", "system-item:battery",
          "system-item:wifi", "com.quillmoor.tuckly", "clock"}},
        {130,
         {"process:bare", "com.second", "com.second", "com.first", "system-item:battery",
          "com.quillmoor.tuckly", "system-item:wifi", "clock"}},
        // Beyond every item: leftmost.
        {5000,
         {"com.quillmoor.tuckly", "process:bare", "com.second", "com.second", "com.first",
          "system-item:battery", "system-item:wifi", "clock"}},
    };
    for (const auto& c : cases) {
        auto input = desktop();
        input.ownItems.front().preferredPosition = c.position;
        EXPECT_EQ(keysOnBar(input), c.expected) << "position " << c.position;
    }
}

TEST(MenuBarLayout, RestrictionKeepsOnlyTheClockAllowedSystemItemsAndAllowedAppsInApplications) {
    auto input = desktop();
    input.apps.push_back({404, "com.elsewhere", "com.elsewhere", false, {18}});
    // Everything allowed that can be: battery's code 0 is missing, Wi-Fi's 6 is there.
    input.restriction = AssessmentConfiguration{
        {1, 2, 3, 6}, {"com.elsewhere", "com.first", "com.quillmoor.tuckly", "process:bare"}};

    // Kept: allowed and in /Applications. Gone: com.second (not allowed), the bare process (no
    // bundle identifier, whatever its key), com.elsewhere (allowed but outside /Applications),
    // the battery (code not allowed).
    const std::vector<Placed> expected = {
        {"com.quillmoor.tuckly", 0, 746, 24},
        {"com.first", 0, 770, 20},
        {"system-item:wifi", 0, 790, 30},
        {"clock", 0, 820, 180},
    };
    input.clockWidth = 180;
    EXPECT_EQ(onBar(input), expected);

    // The items taken off keep the x they had and sit above the bar.
    for (const auto& item : layOutMenuBars(input)) {
        if (item.onBar)
            continue;
        EXPECT_EQ(item.frame.y, kOffBarY) << item.key;
        EXPECT_GT(item.frame.width, 0) << item.key;
    }
    auto all = layOutMenuBars(input);
    auto battery = std::find_if(all.begin(), all.end(),
                                [](const BarItem& i) { return i.key == "system-item:battery"; });
    ASSERT_NE(battery, all.end());
    EXPECT_EQ(battery->frame.x, 1000 - 180 - 30 - 42);
    EXPECT_EQ(battery->systemItemCode, 0);
}

TEST(MenuBarLayout, EmptyAllowListLeavesOnlyTheClockAndTogglesOfOwnAppOutsideApplicationsGo) {
    auto input = desktop();
    input.ownItems.front().runsFromApplications = false;
    input.restriction = AssessmentConfiguration{{}, {"com.quillmoor.tuckly"}};
    EXPECT_EQ(keysOnBar(input), std::vector<std::string>{"clock"});
}

TEST(MenuBarLayout, EveryScreenHasItsOwnBarInGlobalTopLeftPoints) {
    auto input = desktop();
    // A second screen to the right of the main one, its top 100 points lower.
    input.screens.push_back(ScreenConfig{ScreenRect{1000, -200, 800, 800}, 1, 30});
    const auto items = layOutMenuBars(input);
    std::vector<BarItem> second;
    for (const auto& item : items) {
        if (item.screen == 1)
            second.push_back(item);
    }
    ASSERT_EQ(second.size(), 8u);
    EXPECT_EQ(second.back().key, "clock");
    EXPECT_EQ(second.back().frame, (Rect{1800 - 100, 100, 100, 30}));
    EXPECT_EQ(second.front().key, "com.quillmoor.tuckly");
    EXPECT_EQ(second.front().frame.width, 30);  // square: as wide as this bar is tall
    // Left to right within the screen.
    for (std::size_t i = 1; i < second.size(); ++i)
        EXPECT_LT(second[i - 1].frame.x, second[i].frame.x);
}

TEST(MenuBarLayout, StatusItemWidthFollowsItsLength) {
    EXPECT_EQ(statusItemWidth(-2, 24), 24);
    EXPECT_EQ(statusItemWidth(-1, 24), 24);
    EXPECT_EQ(statusItemWidth(40, 24), 40);
    EXPECT_EQ(statusItemWidth(-7, 24), 0);
}

}  // namespace
}  // namespace tuckly::sim
