/*
 * Checks global shortcuts end to end on a simulated machine. The fixture puts a shortcut table
 * into the stored defaults, boots and launches the app, then presses key chords and looks at what
 * the controller, the row or the settings window does. Refusals are provoked by letting another
 * holder take a chord before launch, or by giving one chord to two actions. Changes made through
 * Settings while the app runs must reach the registrations, so the tests compare GlobalShortcuts
 * and the machine's hot-key table before and after them.
 */
#include "settings/global_shortcuts.h"

#include <gtest/gtest.h>

#include "app/sim_app_fixture.h"
#include "app/window_presenter.h"

namespace tuckly {
namespace {

using test::kAlpha;
using Target = sim::Machine::KeyTarget;

constexpr std::uint64_t kCtrlOpt = modifier_flag::control | modifier_flag::option;

// ctrlOpt("H") is ⌃⌥H in modifier_flag bits. The hot-key table counts modifiers in Carbon bits, so
// a chord meant for takenHotKeys goes through carbonModifiers first.
Shortcut ctrlOpt(const char* key) {
    return {keyCodeNamed(key).value(), kCtrlOpt};
}

class GlobalShortcutsTest : public test::SimAppTest {
  protected:
    // Boots with Alpha set to hide and these shortcuts stored, then launches.
    void launchWith(const ShortcutTable& shortcuts,
                    sim::DesktopConfig config = test::testDesktop()) {
        // Has to be in the defaults before boot, because the app is expected to register the
        // stored table while it launches.
        config.defaults[settings_key::kShortcuts] = storedShortcuts(shortcuts);
        boot({{kAlpha, ItemMode::toggled}}, false, std::move(config));
        launch();
    }

    // Looked up by platform, as settings() is, so the tests talk to the instances the running app
    // uses.
    GlobalShortcuts& shortcuts() { return *GlobalShortcuts::shared(platform()); }
    Settings& settings() { return *Settings::shared(platform()); }

    // Returns who received the key, then lets half a second pass so that the action's effects can
    // be checked right after the call.
    Target press(const Shortcut& shortcut) {
        const Target target = machine().pressKey(shortcut.keyCode, shortcut.modifiers);
        settle(0.5);
        return target;
    }
};

TEST_F(GlobalShortcutsTest, EachShortcutRunsItsActionFromAnyApp) {
    launchWith({
        {ShortcutAction::toggleHiding, ctrlOpt("H")},
        {ShortcutAction::showEverything, ctrlOpt("A")},
        {ShortcutAction::openRow, ctrlOpt("R")},
        {ShortcutAction::openSettings, {keyCodeNamed("F6").value(), 0}},
    });
    // The table above must cover all of kShortcutActions, or this loop fails for the action left
    // out.
    for (ShortcutAction action : kShortcutActions)
        EXPECT_TRUE(shortcuts().isRegistered(action)) << actionName(action);

    EXPECT_EQ(press(ctrlOpt("H")), Target::hotKey);
    EXPECT_TRUE(controller().isHidden());
    EXPECT_FALSE(isOnBar(kAlpha));
    press(ctrlOpt("H"));
    EXPECT_FALSE(controller().isHidden());

    press(ctrlOpt("A"));
    EXPECT_TRUE(controller().showingAll());
    press(ctrlOpt("A"));  // a second press goes back to hiding, as an option-click does
    EXPECT_TRUE(controller().isHidden());

    press(ctrlOpt("R"));
    EXPECT_TRUE(controller().row().isVisible());
    EXPECT_TRUE(controller().row().isSearching());
    press(ctrlOpt("R"));
    EXPECT_FALSE(controller().row().isVisible());

    EXPECT_EQ(press({keyCodeNamed("F6").value(), 0}), Target::hotKey);
    // ASSERT, because the next line dereferences the window.
    ASSERT_TRUE(appDelegate()->windows()->settingsWindow());
    EXPECT_TRUE(appDelegate()->windows()->settingsWindow()->isVisible());

    // A key no shortcut holds goes to the app in front: Tuckly's key window now.
    EXPECT_EQ(press(ctrlOpt("J")), Target::tucklyWindow);
}

TEST_F(GlobalShortcutsTest, TheRowShortcutHidesFirstWhenNothingIsHidden) {
    launchWith({{ShortcutAction::openRow, ctrlOpt("R")}});
    ASSERT_FALSE(controller().isHidden());
    press(ctrlOpt("R"));
    EXPECT_TRUE(controller().isHidden());
    EXPECT_TRUE(controller().row().isVisible());
    EXPECT_TRUE(controller().row().isSearching());
    // A right-click afterwards is the pointer's again.
    press(ctrlOpt("R"));
    // The press before this closed the row, so a search mode left over from the shortcut would
    // show up here.
    click(sim::MouseButton::right);
    settle(0.5);
    EXPECT_FALSE(controller().row().isSearching());
}

TEST_F(GlobalShortcutsTest, ATakenShortcutIsStoredReportedAndTakenOnceFree) {
    // Another app holds ⌃⌥H while Tuckly launches.
    const auto [otherId, status] = [&] {
        boot({{kAlpha, ItemMode::toggled}}, false, [] {
            auto config = test::testDesktop();
            config.defaults[settings_key::kShortcuts] =
                storedShortcuts({{ShortcutAction::toggleHiding, ctrlOpt("H")},
                                 {ShortcutAction::showEverything, ctrlOpt("A")}});
            return config;
        }());
        // Added after boot, when the machine exists, and before launch, when the app asks for its
        // chords. The combo is ⌃⌥H in Carbon terms: control 0x1000 plus option 0x0800 gives
        // 0x1800.
        return machine().desktop().hotKeys().add(
            {.owner = 777, .combo = {0x04, 0x1800}, .handler = [] {}, .mainQueue = [](Task) {}});
    }();
    ASSERT_EQ(status, hot_key_status::noErr);
    launch();

    EXPECT_EQ(shortcuts().refusal(ShortcutAction::toggleHiding), hot_key_status::exists);
    EXPECT_TRUE(shortcuts().isRegistered(ShortcutAction::showEverything));
    EXPECT_EQ(settings().shortcuts().at(ShortcutAction::toggleHiding), ctrlOpt("H"));  // kept
    // hotKey only says that some app's hot key took the press; the unchanged hiding state on the
    // next line shows it was not Tuckly's.
    EXPECT_EQ(press(ctrlOpt("H")), Target::hotKey);  // the other app's
    EXPECT_FALSE(controller().isHidden());

    // The other app lets go; the next change of any shortcut asks again.
    machine().desktop().hotKeys().remove(otherId);
    // An unrelated action is changed on purpose: setting ⌃⌥S must also retry the refused ⌃⌥H.
    settings().setShortcut(ShortcutAction::openSettings, ctrlOpt("S"));
    EXPECT_FALSE(shortcuts().refusal(ShortcutAction::toggleHiding));
    press(ctrlOpt("H"));
    EXPECT_TRUE(controller().isHidden());
}

TEST_F(GlobalShortcutsTest, TheSystemsOwnShortcutsAreRefusedAndDesktopAppsMayHoldMore) {
    auto config = test::testDesktop();
    // Only ⌃⌥K is listed as taken, yet ⌘Space and ⌘Tab must be refused as well.
    config.takenHotKeys = {{keyCodeNamed("K").value(), carbonModifiers(kCtrlOpt)}};
    const Shortcut spotlight{keyCodeNamed("Space").value(), modifier_flag::command};
    const Shortcut switcher{keyCodeNamed("Tab").value(), modifier_flag::command};
    launchWith({{ShortcutAction::toggleHiding, spotlight},
                {ShortcutAction::showEverything, switcher},
                {ShortcutAction::openRow, ctrlOpt("K")},
                {ShortcutAction::openSettings, ctrlOpt("L")}},
               std::move(config));
    EXPECT_TRUE(shortcuts().refusal(ShortcutAction::toggleHiding));
    EXPECT_TRUE(shortcuts().refusal(ShortcutAction::showEverything));
    EXPECT_TRUE(shortcuts().refusal(ShortcutAction::openRow));
    // Three refusals in the same table must not keep the fourth shortcut from registering.
    EXPECT_TRUE(shortcuts().isRegistered(ShortcutAction::openSettings));
}

TEST_F(GlobalShortcutsTest, ShortcutsThatSwapKeysBothEndRegistered) {
    launchWith({{ShortcutAction::toggleHiding, ctrlOpt("H")},
                {ShortcutAction::showEverything, ctrlOpt("J")}});
    // Changed one after the other, as two recorders would: in between both want ⌃⌥J.
    settings().setShortcut(ShortcutAction::toggleHiding, ctrlOpt("J"));
    // showEverything still holds ⌃⌥J at this point.
    EXPECT_TRUE(shortcuts().refusal(ShortcutAction::toggleHiding));
    // Frees ⌃⌥J, which toggleHiding is still waiting for. Both succeed only if the old chord is
    // released before the refused one is asked for again.
    settings().setShortcut(ShortcutAction::showEverything, ctrlOpt("H"));
    EXPECT_TRUE(shortcuts().isRegistered(ShortcutAction::toggleHiding));
    EXPECT_TRUE(shortcuts().isRegistered(ShortcutAction::showEverything));
    press(ctrlOpt("J"));
    EXPECT_TRUE(controller().isHidden());
}

TEST_F(GlobalShortcutsTest, ClearedAndQuitShortcutsLeaveTheSystemsTable) {
    launchWith({{ShortcutAction::toggleHiding, ctrlOpt("H")},
                {ShortcutAction::openSettings, ctrlOpt("S")}});
    // Read before quit(), since the count is needed once more after the app has gone.
    const pid_t pid = machine().app()->pid();
    EXPECT_EQ(machine().desktop().hotKeys().countOf(pid), 2u);
    settings().setShortcut(ShortcutAction::toggleHiding, std::nullopt);
    EXPECT_EQ(machine().desktop().hotKeys().countOf(pid), 1u);
    EXPECT_NE(press(ctrlOpt("H")), Target::hotKey);  // to whichever window is key
    EXPECT_FALSE(controller().isHidden());
    quit();
    EXPECT_EQ(machine().desktop().hotKeys().countOf(pid), 0u);
}

TEST_F(GlobalShortcutsTest, UninstallingLeavesOnlySettingsToTheShortcuts) {
    launchWith({{ShortcutAction::toggleHiding, ctrlOpt("H")},
                {ShortcutAction::openSettings, ctrlOpt("S")}});
    // From here the hiding shortcut must have no effect, while the settings one still opens its
    // window.
    controller().enterStoppingState();
    press(ctrlOpt("H"));
    EXPECT_FALSE(controller().isHidden());
    press(ctrlOpt("S"));
    EXPECT_TRUE(appDelegate()->windows()->settingsWindow());
}

}  // namespace
}  // namespace tuckly
