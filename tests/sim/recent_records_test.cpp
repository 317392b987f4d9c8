// What the simulated system records of things that happen all day long (menus opened, alerts
// shown, presses delivered) stays bounded, while a record still in use stays reachable.

#include <gtest/gtest.h>

#include <string>

#include "sim/model/app_menus.h"
#include "sim/model/modal_ui.h"

namespace tuckly::sim {
namespace {

constexpr pid_t kTuckly = 500;

Menu statusMenu() {
    Menu menu;
    menu.items = {{"Hide Items", "", [] {}, false}, {"Settings…", ",", [] {}, false}};
    return menu;
}

TEST(RecentRecordsTest, MenusOpenedAllDayKeepTheLatestAndEveryOneStillOpen) {
    ModalUi ui;
    const Menu menu = statusMenu();
    constexpr std::size_t kMany = 3 * ModalUi::kRecordsKept;

    // A menu left open holds its record, and the ones after it, whatever opens meanwhile.
    const std::size_t held = ui.openMenu(kTuckly, menu, TimePoint{});
    for (std::size_t i = 0; i < kMany; ++i)
        ui.dismissMenu(ui.openMenu(kTuckly, menu, TimePoint{}));
    EXPECT_TRUE(ui.menu(held).isOpen());
    EXPECT_EQ(ui.openMenuIndex(), held);

    // Once it closes, the next menu lets the old records go.
    ASSERT_FALSE(ui.dismissMenu());
    ASSERT_FALSE(ui.chooseMenuItem("Settings…"));  // queued for the next menu
    const std::size_t last = ui.openMenu(kTuckly, menu, TimePoint{});
    EXPECT_EQ(ui.menus().size(), ModalUi::kRecordsKept);
    EXPECT_EQ(last, kMany + 1) << "numbers go on counting";
    EXPECT_EQ(ui.menu(last).chosenTitle(), "Settings…");
    EXPECT_EQ(&ui.menus().back(), &ui.menu(last));
    EXPECT_THROW(ui.menu(held), std::out_of_range);
    EXPECT_FALSE(ui.openMenuIndex());
}

TEST(RecentRecordsTest, AlertsShownAllDayKeepTheLatest) {
    ModalUi ui;
    const AlertDescription alert{"Uninstall Tuckly?", "", {"Uninstall", "Cancel"}, std::nullopt};
    for (int i = 0; i < 200; ++i) {
        const std::size_t shown = ui.showAlert(kTuckly, alert, TimePoint{seconds(i)});
        ASSERT_FALSE(ui.answerAlert(i % 2 == 0 ? "Cancel" : "Uninstall"));
        EXPECT_FALSE(ui.alert(shown).isOpen());
    }
    ASSERT_EQ(ui.alerts().size(), ModalUi::kRecordsKept);
    EXPECT_EQ(toSeconds(ui.alerts().front().shownAt), 200 - double(ModalUi::kRecordsKept));
    EXPECT_EQ(ui.alerts().back().answer, "Uninstall");
    EXPECT_FALSE(ui.openAlert());
}

TEST(RecentRecordsTest, PressesKeepTheLatestInOrder) {
    AppMenus menus;
    constexpr int kPresses = int(AppMenus::kPressesKept) + 44;
    for (int i = 0; i < kPresses; ++i)
        menus.recordPress({"com.example.alpha", i % 3, TimePoint{seconds(i)}});
    const auto presses = menus.presses();
    ASSERT_EQ(presses.size(), AppMenus::kPressesKept);
    EXPECT_EQ(toSeconds(presses.front().time), 44);
    EXPECT_EQ(toSeconds(presses.back().time), kPresses - 1);
    EXPECT_EQ(presses.back().itemIndex, (kPresses - 1) % 3);
}

}  // namespace
}  // namespace tuckly::sim
