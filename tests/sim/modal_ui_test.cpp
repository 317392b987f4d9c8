// Alerts and menus block in nested loops as AppKit's modal loops do, taking queued answers or
// waiting for late ones while other main-queue work goes on.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sim/machine.h"
#include "sim/process/scratch_folder.h"
#include "sim/runloop/mock_run_loop.h"
#include "sim_test_desktop.h"

namespace tuckly::sim {
namespace {

const AlertDescription kMovePrompt{"Move Tuckly to the Applications folder",
                                   "macOS hides menu bar items only for apps...",
                                   {"Move and Relaunch", "Not Now"},
                                   std::nullopt};

class ModalUiTest : public ::testing::Test {
  protected:
    ModalUiTest()
        : machine(loop, testing::testDesktop(), folder.path()), app(machine.launchApp()) {}

    // Runs the given steps, one each time the run loop has nothing left to do; then no more
    // input will come.
    void whenIdle(std::vector<std::function<void()>> steps) {
        loop.setIdleHandler([this, steps = std::move(steps), next = std::size_t{0}]() mutable {
            if (next == steps.size())
                return false;
            steps[next++]();
            return true;
        });
    }

    Alerts& alerts() { return app.platform().alerts; }

    ScratchFolder folder;
    MockRunLoop loop;
    Machine machine;
    AppProcess& app;
};

TEST_F(ModalUiTest, AQueuedAnswerIsTakenByTheNextAlertAtOnce) {
    EXPECT_FALSE(machine.answerAlert("Not Now"));
    loop.advance(seconds(2));
    EXPECT_EQ(alerts().runModal(kMovePrompt), kAlertFirstButtonReturn + 1);
    ASSERT_EQ(machine.alerts().size(), 1u);
    const AlertRecord& record = machine.alerts().front();
    EXPECT_EQ(record.alert, kMovePrompt);
    EXPECT_EQ(record.answer, "Not Now");
    EXPECT_FALSE(record.answeredAutomatically);
    EXPECT_EQ(toSeconds(record.shownAt), 2);
    EXPECT_EQ(record.process, app.pid());
    EXPECT_FALSE(machine.openAlert());
}

TEST_F(ModalUiTest, AnOpenAlertWaitsForALateAnswerWhileOtherWorkRuns) {
    bool ranWhileOpen = false;
    app.dispatch().postMainAfter(seconds(0.5),
                                 [&] { ranWhileOpen = machine.openAlert() != nullptr; });
    whenIdle({
        [&] { loop.advance(seconds(1)); },
        [&] {
            EXPECT_TRUE(machine.answerAlert("Cancel")) << "not a button of this alert";
            EXPECT_FALSE(machine.answerAlert("Move and Relaunch"));
        },
    });
    EXPECT_EQ(alerts().runModal(kMovePrompt), kAlertFirstButtonReturn);
    EXPECT_TRUE(ranWhileOpen);
    EXPECT_EQ(machine.alerts().front().answer, "Move and Relaunch");
}

TEST_F(ModalUiTest, WithoutAnyMoreInputTheAlertIsDismissedWithItsFirstButton) {
    EXPECT_EQ(alerts().runModal({"Couldn't hide items", "macOS refused...", {}, std::nullopt}),
              kAlertFirstButtonReturn);
    const AlertRecord& record = machine.alerts().front();
    EXPECT_EQ(record.buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(record.answer, "OK");
    EXPECT_TRUE(record.answeredAutomatically);
}

TEST_F(ModalUiTest, WithoutAnyMoreInputADestructiveAlertIsDismissedWithItsDefaultCancel) {
    const AlertDescription confirm{"Uninstall Tuckly?", "", {"Uninstall", "Cancel"}, 0, 1};
    EXPECT_EQ(alerts().runModal(confirm), kAlertFirstButtonReturn + 1);
    const AlertRecord& record = machine.alerts().front();
    EXPECT_EQ(record.defaultButton(), "Cancel");
    EXPECT_EQ(record.answer, "Cancel");
}

TEST_F(ModalUiTest, AQueuedAnswerNamingNoButtonLeavesTheAlertOpen) {
    machine.answerAlert("Uninstall");
    whenIdle({[&] {
        ASSERT_TRUE(machine.openAlert());
        EXPECT_EQ(machine.openAlert()->rejectedAnswer, "Uninstall");
        machine.answerAlert("Not Now");
    }});
    EXPECT_EQ(alerts().runModal(kMovePrompt), kAlertFirstButtonReturn + 1);
}

TEST_F(ModalUiTest, TheInnermostOpenAlertTakesTheAnswer) {
    int innerResult = 0;
    app.dispatch().postMain([&] {
        innerResult = alerts().runModal({"Inner", "", {"A", "B"}, std::nullopt});
    });
    whenIdle({
        [&] { EXPECT_FALSE(machine.answerAlert("B")); },        // the inner alert
        [&] { EXPECT_FALSE(machine.answerAlert("Not Now")); },  // then the outer one
    });
    EXPECT_EQ(alerts().runModal(kMovePrompt), kAlertFirstButtonReturn + 1);
    EXPECT_EQ(innerResult, kAlertFirstButtonReturn + 1);
    EXPECT_EQ(machine.alerts().at(1).answer, "B");
}

TEST_F(ModalUiTest, TerminatingDuringAnAlertAbortsIt) {
    whenIdle({[&] { app.platform().application.terminate(); }});
    EXPECT_EQ(alerts().runModal(kMovePrompt), kAlertAbortedReturn);
    EXPECT_TRUE(machine.alerts().front().aborted);
    EXPECT_FALSE(machine.openAlert());
}

// --- Menus -------------------------------------------------------------------------------

class MenuTest : public ModalUiTest {
  protected:
    MenuTest() {
        toggle = app.platform().statusBar.statusItemWithLength(StatusBar::kSquareItemLength);
        menu.items = {
            {"Hide Items", "", [this] { chosen.push_back("Hide Items"); }, false},
            MenuItem::separator(),
            {"Settings…", ",", [this] { chosen.push_back("Settings…"); }, false},
            {"About", "", {}, false},
        };
    }

    void openMenu() {
        toggle->setMenu(menu);
        toggle->button()->performClick();
        chosenBeforeReturn = chosen;
        toggle->setMenu(std::nullopt);
    }

    std::unique_ptr<StatusItem> toggle;
    Menu menu;
    std::vector<std::string> chosen;
    std::vector<std::string> chosenBeforeReturn;
};

TEST_F(MenuTest, AQueuedChoiceRunsItsActionBeforePerformClickReturns) {
    EXPECT_FALSE(machine.chooseMenuItem("Settings…"));
    openMenu();
    EXPECT_EQ(chosenBeforeReturn, std::vector<std::string>{"Settings…"});
    ASSERT_EQ(machine.menus().size(), 1u);
    EXPECT_EQ(machine.menus().front().titles(),
              (std::vector<std::string>{"Hide Items", "-", "Settings…", "About"}));
    EXPECT_FALSE(machine.menus().front().entries.at(3).isEnabled) << "shown dimmed";
    EXPECT_EQ(machine.menus().front().entries.at(2).keyEquivalent, ",");
    EXPECT_EQ(machine.menus().front().chosenTitle(), "Settings…");
}

TEST_F(MenuTest, AnOpenMenuWaitsForAChoiceOrADismissal) {
    whenIdle({[&] {
        ASSERT_TRUE(machine.openMenu());
        EXPECT_TRUE(machine.chooseMenuItem("-")) << "a separator cannot be chosen";
        EXPECT_TRUE(machine.chooseMenuItem("About")) << "nor an entry without an action";
        EXPECT_TRUE(machine.chooseMenuItem("Quit Tuckly"));
        EXPECT_FALSE(machine.chooseMenuItem("Hide Items"));
    }});
    openMenu();
    EXPECT_EQ(chosenBeforeReturn, std::vector<std::string>{"Hide Items"});

    whenIdle({[&] { EXPECT_FALSE(machine.dismissMenu()); }});
    openMenu();
    ASSERT_EQ(machine.menus().size(), 2u);
    EXPECT_TRUE(machine.menus().at(1).dismissed);
    EXPECT_FALSE(machine.menus().at(1).chosenEntry);
    EXPECT_EQ(chosen, std::vector<std::string>{"Hide Items"});
    EXPECT_TRUE(machine.dismissMenu()) << "nothing open to dismiss";
}

TEST_F(MenuTest, AMenuLeftOpenWithoutInputClosesWithoutAChoice) {
    openMenu();
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(machine.menus().front().dismissed);
}

// --- Clicking the toggle ------------------------------------------------------------------

class ToggleClickTest : public ModalUiTest {
  protected:
    ToggleClickTest() {
        toggle = app.platform().statusBar.statusItemWithLength(StatusBar::kSquareItemLength);
        toggle->button()->setAction(
            [this] { events.push_back(app.platform().application.currentEvent()); });
    }

    std::unique_ptr<StatusItem> toggle;
    std::vector<std::optional<Event>> events;
};

TEST_F(ToggleClickTest, TheActionSeesTheEventOnlyWhenItsMaskIncludesIt) {
    // NSControl's default: left mouse up only.
    EXPECT_FALSE(machine.clickToggle(MouseButton::right));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(machine.clickToggle(MouseButton::left, modifier_flag::option));
    ASSERT_EQ(events.size(), 1u);
    ASSERT_TRUE(events[0]);
    EXPECT_EQ(events[0]->type, EventType::leftMouseUp);
    EXPECT_EQ(events[0]->modifierFlags, modifier_flag::option);
    EXPECT_FALSE(app.platform().application.currentEvent()) << "only while the action runs";

    toggle->button()->sendActionOn(event_mask::leftMouseUp | event_mask::rightMouseUp);
    EXPECT_FALSE(machine.clickToggle(MouseButton::right, modifier_flag::control));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]->type, EventType::rightMouseUp);
    EXPECT_EQ(events[1]->modifierFlags, modifier_flag::control);

    toggle->button()->sendActionOn(event_mask::leftMouseDown | event_mask::leftMouseUp);
    EXPECT_FALSE(machine.clickToggle(MouseButton::left));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2]->type, EventType::leftMouseDown) << "fires once, on the first event";
}

TEST_F(ToggleClickTest, TheStatusBarKeepsWhatTheButtonWasGiven) {
    toggle->setAutosaveName("Tuckly.toggle");
    toggle->button()->setImage(app.platform().images.systemSymbol("ellipsis.rectangle", "Show"));
    toggle->button()->setToolTip("Show hidden items");
    toggle->button()->setAccessibilityLabel("Tuckly, items hidden");
    toggle->button()->setAccessibilityIdentifier("Tuckly.arrow");
    toggle->button()->sendActionOn(0x14);

    auto state = machine.toggle();
    ASSERT_TRUE(state && state->button);
    EXPECT_EQ(state->autosaveName, "Tuckly.toggle");
    EXPECT_EQ(state->length, StatusBar::kSquareItemLength);
    ASSERT_TRUE(state->button->image);
    EXPECT_EQ(state->button->image->name, "ellipsis.rectangle");
    EXPECT_EQ(state->button->image->kind, Image::Kind::symbol);
    EXPECT_EQ(state->button->toolTip, "Show hidden items");
    EXPECT_EQ(state->button->accessibilityLabel, "Tuckly, items hidden");
    EXPECT_EQ(state->button->accessibilityIdentifier, "Tuckly.arrow");
    EXPECT_EQ(state->button->sendActionOnMask, 0x14u);

    toggle.reset();
    EXPECT_FALSE(machine.toggle()) << "a released status item leaves the bar";
}

TEST_F(ToggleClickTest, ClickingWithAMenuAttachedOpensTheMenu) {
    bool chose = false;
    Menu menu;
    menu.items = {{"Quit Tuckly", "q", [&] { chose = true; }, false}};
    toggle->setMenu(menu);
    machine.chooseMenuItem("Quit Tuckly");
    EXPECT_FALSE(machine.clickToggle(MouseButton::left));
    EXPECT_TRUE(chose);
    EXPECT_TRUE(events.empty());
}

TEST_F(ToggleClickTest, AClickThatCannotHappenIsAnError) {
    // An alert is up: the app is in its modal loop.
    whenIdle({[&] {
        auto error = machine.clickToggle(MouseButton::left);
        ASSERT_TRUE(error);
        EXPECT_NE(error->find("alert"), std::string::npos);
        machine.answerAlert("OK");
    }});
    alerts().runModal({"Nothing to hide yet", "", {}, std::nullopt});
    EXPECT_TRUE(events.empty());

    toggle.reset();
    EXPECT_TRUE(machine.clickToggle(MouseButton::left));
    app.platform().application.terminate();
    EXPECT_TRUE(machine.clickToggle(MouseButton::left));
    machine.endApp();
    EXPECT_TRUE(machine.clickToggle(MouseButton::left));
}

TEST(ToggleWithoutButton, TheStatusBarCanGiveTheToggleNoButton) {
    ScratchFolder folder;
    MockRunLoop loop;
    DesktopConfig config = testing::testDesktop();
    config.faults.toggleWithoutButton = true;
    Machine machine(loop, config, folder.path());
    AppProcess& app = machine.launchApp();
    auto toggle = app.platform().statusBar.statusItemWithLength(StatusBar::kSquareItemLength);
    EXPECT_EQ(toggle->button(), nullptr);
    EXPECT_TRUE(machine.clickToggle(MouseButton::left));
    EXPECT_EQ(machine.menuBarItems().front().key, testing::kTucklyID) << "still on the bar";
}

TEST(ModifierNames, MapToTheEventFlags) {
    EXPECT_EQ(std::get<std::uint64_t>(modifierFlagsFromNames({"option", "control"})),
              modifier_flag::option | modifier_flag::control);
    EXPECT_EQ(std::get<std::uint64_t>(modifierFlagsFromNames({"command", "shift"})),
              modifier_flag::command | modifier_flag::shift);
    EXPECT_EQ(std::get<std::uint64_t>(modifierFlagsFromNames({})), 0u);
    EXPECT_TRUE(std::holds_alternative<std::string>(modifierFlagsFromNames({"option", "fn"})));
}

}  // namespace
}  // namespace tuckly::sim
