// The control-click menu: its entries in each state and what each entry does.

#include <gtest/gtest.h>

#include "app/sim_app_fixture.h"

namespace tuckly {
namespace {

using sim::MouseButton;
using test::kAlpha;
using test::kBeta;
using Titles = std::vector<std::string>;

// Each test registers an entry, control-clicks the toggle, then checks the recorded menu or the
// state the choice left behind. The tests start with the app launched and Beta still shown, so the
// first entry begins as "Hide Items". Menu records pile up within a test: menu(0) belongs to the
// first choose(), menu(1) to the second.
class StatusMenuTest : public test::SimAppTest {
  protected:
    void SetUp() override {
        boot({{kAlpha, ItemMode::always}, {kBeta, ItemMode::toggled}});
        launch();
        settle();
    }
    // Opens the menu with a control-click and chooses an entry (none: dismisses it).
    void choose(const std::optional<std::string>& title) {
        // The choice has to be registered before the click, since the click is what opens the
        // menu.
        if (title) {
            ASSERT_FALSE(machine().chooseMenuItem(*title));
        }
        click(MouseButton::left, modifier_flag::control);
        if (!title && machine().openMenu()) {
            ASSERT_FALSE(machine().dismissMenu());
        }
    }
    // Throws (failing the test) when no menu was opened.
    const sim::MenuRecord& menu(std::size_t index) { return machine().menus().at(index); }
};

TEST_F(StatusMenuTest, HasItsEntriesInOrderAndFollowsTheState) {
    choose("Hide Items");
    // The record keeps the titles as the menu opened, so it reads "Hide Items" although that
    // choice has hidden them since.
    EXPECT_EQ(menu(0).titles(), (Titles{"Hide Items", "Show Everything", "-", "Settings…",
                                        "How to Use…", "-", "Uninstall Tuckly…", "Quit Tuckly"}));
    std::vector<std::string> keys;
    for (const auto& entry : menu(0).entries)
        keys.push_back(entry.keyEquivalent);
    // Separators count as entries with an empty key, so "," lines up with "Settings…" and "q" with
    // "Quit Tuckly".
    EXPECT_EQ(keys, (Titles{"", "", "", ",", "", "", "", "q"}));

    ASSERT_TRUE(controller().isHidden());
    choose("Show Everything");
    EXPECT_EQ(menu(1).titles().front(), "Show Hidden Items");
    EXPECT_TRUE(controller().showingAll());

    choose("Hide Items");
    EXPECT_EQ(menu(2).titles().front(), "Hide Items") << "everything shown reads as not hidden";
    EXPECT_TRUE(controller().isHidden());
}

TEST_F(StatusMenuTest, IsAttachedOnlyWhileOpen) {
    choose(std::nullopt);
    EXPECT_FALSE(machine().toggle()->menu);
    // The next plain click reaches the toggle's action again.
    click();
    EXPECT_TRUE(controller().isHidden());
    // Still one record: the plain click opened no second menu.
    EXPECT_EQ(machine().menus().size(), 1u);
}

TEST_F(StatusMenuTest, ToggleEntryShowsWhenHidden) {
    controller().hideItems();
    choose("Show Hidden Items");
    EXPECT_FALSE(controller().isHidden());
    // This entry undoes only the toggle's hiding; showingAll() is left to "Show Everything".
    EXPECT_FALSE(controller().showingAll());
}

TEST_F(StatusMenuTest, WindowEntriesCallTheirCallbacks) {
    int settings = 0;
    int welcome = 0;
    controller().onShowSettings = [&] { ++settings; };
    controller().onShowWelcome = [&] { ++welcome; };

    choose("Settings…");
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(welcome, 0);
    choose("How to Use…");
    EXPECT_EQ(welcome, 1);
}

TEST_F(StatusMenuTest, UninstallEntryAsksFirstAndCancelChangesNothing) {
    controller().hideItems();
    settle();
    // The answer is registered first because the alert comes up while choose() runs.
    ASSERT_FALSE(machine().answerAlert("Cancel"));
    choose("Uninstall Tuckly…");

    EXPECT_EQ(alertMessages(), Titles{"Uninstall Tuckly?"});
    EXPECT_TRUE(controller().restriction().isActive());
    EXPECT_FALSE(machine().app()->isTerminated());
}

TEST_F(StatusMenuTest, QuitEntryTerminatesAndBringsEverythingBack) {
    controller().hideItems();
    settle();
    // Without a restriction in force here, its absence after quitting would prove nothing.
    ASSERT_TRUE(machine().restriction().active);

    choose("Quit Tuckly");
    EXPECT_TRUE(machine().app()->isTerminated());
    EXPECT_FALSE(machine().restriction().active);
    // Alpha is always hidden, so its return shows that quitting lifts more than the toggle's
    // hiding.
    EXPECT_TRUE(isOnBar(kAlpha));
    EXPECT_TRUE(isOnBar(kBeta));
}

}  // namespace
}  // namespace tuckly
