#include "status/toggle_position_guard.h"

#include <gtest/gtest.h>

#include "app/sim_app_fixture.h"

namespace tuckly {
namespace {

class TogglePositionGuardTest : public test::SimAppTest {
  protected:
    void bootWith(PropertyDictionary stored) {
        auto config = test::testDesktop();
        config.defaults = std::move(stored);
        boot(config);
    }
    std::optional<PropertyValue> storedValue(const std::string& key) {
        const auto domain = machine().storedDefaults();
        const auto it = domain.find(key);
        if (it == domain.end())
            return std::nullopt;
        return it->second;
    }
};

TEST_F(TogglePositionGuardTest, FirstLaunchSeedsThePositionAsAnIntegerBeforeTheToggleExists) {
    bootWith({});
    launch();
    EXPECT_EQ(storedValue(settings_key::kTogglePosition), PropertyValue(120));
    EXPECT_EQ(storedValue(settings_key::kToggleMovedRight), PropertyValue(true));

    // The status bar placed the new toggle at the seeded position: 120 points from the right
    // edge of the 1512-point screen, so its right edge is at x 1392.
    const auto items = machine().menuBarItems();
    const auto toggle = std::find_if(items.begin(), items.end(), [](const sim::BarItem& item) {
        return item.kind == sim::BarItemKind::ownItem;
    });
    ASSERT_NE(toggle, items.end());
    EXPECT_LE(toggle->frame.maxX(), 1512 - 120);
}

TEST_F(TogglePositionGuardTest, PositionTheUserChoseLaterIsLeftAlone) {
    bootWith({{settings_key::kToggleMovedRight, true}, {settings_key::kTogglePosition, 300}});
    guardTogglePosition(platform().userDefaults);
    EXPECT_EQ(storedValue(settings_key::kTogglePosition), PropertyValue(300));
}

TEST_F(TogglePositionGuardTest, SeedsOnlyOnceEvenWhenThePositionWasRemoved) {
    bootWith({{settings_key::kToggleMovedRight, true}});
    guardTogglePosition(platform().userDefaults);
    EXPECT_FALSE(storedValue(settings_key::kTogglePosition));
}

}  // namespace
}  // namespace tuckly
