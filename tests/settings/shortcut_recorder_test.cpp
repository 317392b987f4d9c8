// The Settings view's shortcut recorders, driven by key presses routed to its window as the
// keyboard's would be.

#include <gtest/gtest.h>

#include "app/sim_app_fixture.h"
#include "app/window_presenter.h"
#include "settings/global_shortcuts.h"

namespace tuckly {
namespace {

constexpr std::uint64_t kCtrlOpt = modifier_flag::control | modifier_flag::option;

std::uint16_t key(const char* name) {
    return keyCodeNamed(name).value();
}

class ShortcutRecorderTest : public test::SimAppTest {
  protected:
    void SetUp() override {
        boot({{test::kAlpha, ItemMode::toggled}});
        launch();
        appDelegate()->windows()->showSettings();
        settle(1);
    }

    SettingsView& view() { return *appDelegate()->windows()->settingsView(); }
    SettingsPage::ShortcutRecorder recorder(ShortcutAction action) {
        return view().page().shortcuts.at(static_cast<std::size_t>(action));
    }
    void type(const char* name, std::uint64_t modifiers) {
        EXPECT_EQ(machine().pressKey(key(name), modifiers), sim::Machine::KeyTarget::tucklyWindow);
        settle(0.2);
    }
    ShortcutTable stored() { return Settings::shared(platform())->shortcuts(); }
};

TEST_F(ShortcutRecorderTest, FourRecordersNoneSetAtFirst) {
    const auto shortcuts = view().page().shortcuts;
    ASSERT_EQ(shortcuts.size(), 4u);
    const char* titles[] = {"Hide or show items", "Show everything", "Open the second row",
                            "Open Settings"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(shortcuts[i].action, kShortcutActions[i]);
        EXPECT_EQ(shortcuts[i].title, titles[i]);
        EXPECT_EQ(shortcuts[i].shortcut, "");
        EXPECT_EQ(shortcuts[i].placeholder, "Record Shortcut");
    }
    EXPECT_FALSE(Settings::shared(platform())->defaults().objectForKey(settings_key::kShortcuts));
}

TEST_F(ShortcutRecorderTest, RecordsRefusesAndClears) {
    // Keys reach no recorder until one is pressed.
    EXPECT_FALSE(view().keyDown(key("H"), kCtrlOpt));

    view().beginRecording(ShortcutAction::toggleHiding);
    EXPECT_TRUE(recorder(ShortcutAction::toggleHiding).isRecording);
    EXPECT_EQ(recorder(ShortcutAction::toggleHiding).placeholder, "Type Shortcut");
    EXPECT_EQ(recorder(ShortcutAction::toggleHiding).buttonTitle, "Type Shortcut");
    type("H", modifier_flag::shift);  // only a capital letter: refused, still recording
    EXPECT_TRUE(recorder(ShortcutAction::toggleHiding).isRecording);
    EXPECT_EQ(recorder(ShortcutAction::toggleHiding).problem,
              "Add \u2318, \u2303 or \u2325, or use a function key.");
    EXPECT_TRUE(stored().empty());

    type("H", kCtrlOpt | 0x10000);  // caps lock on changes nothing
    EXPECT_FALSE(recorder(ShortcutAction::toggleHiding).isRecording);
    EXPECT_EQ(recorder(ShortcutAction::toggleHiding).shortcut, "⌃⌥H");
    EXPECT_EQ(recorder(ShortcutAction::toggleHiding).buttonTitle, "⌃⌥H");
    EXPECT_EQ(recorder(ShortcutAction::toggleHiding).accessibilityLabel, "Hide or show items, ⌃⌥H");
    EXPECT_EQ(recorder(ShortcutAction::toggleHiding).clearAccessibilityLabel,
              "Clear, Hide or show items");
    EXPECT_EQ(recorder(ShortcutAction::toggleHiding).problem, "");
    EXPECT_EQ(stored().at(ShortcutAction::toggleHiding), (Shortcut{key("H"), kCtrlOpt}));
    EXPECT_TRUE(GlobalShortcuts::shared(platform())->isRegistered(ShortcutAction::toggleHiding));

    // The same keys for another action are refused; Escape stops recording and keeps nothing.
    view().beginRecording(ShortcutAction::openRow);
    type("H", kCtrlOpt);
    EXPECT_EQ(recorder(ShortcutAction::openRow).problem,
              "Another Tuckly shortcut uses these keys.");
    type("Escape", 0);
    EXPECT_FALSE(recorder(ShortcutAction::openRow).isRecording);
    EXPECT_EQ(recorder(ShortcutAction::openRow).problem, "");
    EXPECT_FALSE(stored().contains(ShortcutAction::openRow));

    // Delete while recording clears, as the clear button does.
    view().beginRecording(ShortcutAction::toggleHiding);
    type("Delete", 0);
    EXPECT_TRUE(stored().empty());
    EXPECT_FALSE(GlobalShortcuts::shared(platform())->isRegistered(ShortcutAction::toggleHiding));

    view().beginRecording(ShortcutAction::openSettings);
    type("F7", 0);
    EXPECT_EQ(recorder(ShortcutAction::openSettings).shortcut, "F7");
    view().clearShortcut(ShortcutAction::openSettings);
    EXPECT_EQ(recorder(ShortcutAction::openSettings).shortcut, "");
    EXPECT_TRUE(stored().empty());
}

TEST_F(ShortcutRecorderTest, WhileRecordingTheHeldShortcutsLetGoUntilTheWindowCloses) {
    view().beginRecording(ShortcutAction::toggleHiding);
    type("H", kCtrlOpt);
    auto shortcuts = GlobalShortcuts::shared(platform());
    ASSERT_TRUE(shortcuts->isRegistered(ShortcutAction::toggleHiding));

    view().beginRecording(ShortcutAction::openRow);
    EXPECT_FALSE(shortcuts->isRegistered(ShortcutAction::toggleHiding));
    type("H", kCtrlOpt);  // reaches the recorder, hides nothing
    EXPECT_EQ(recorder(ShortcutAction::openRow).problem,
              "Another Tuckly shortcut uses these keys.");
    EXPECT_FALSE(controller().isHidden());

    // The window closes while its recorder still records: the shortcut works again.
    appDelegate()->windows()->settingsWindow()->close();
    EXPECT_FALSE(view().recording());
    EXPECT_TRUE(shortcuts->isRegistered(ShortcutAction::toggleHiding));
    EXPECT_EQ(machine().pressKey(key("H"), kCtrlOpt), sim::Machine::KeyTarget::hotKey);
    settle(0.5);
    EXPECT_TRUE(controller().isHidden());
}

TEST_F(ShortcutRecorderTest, ATakenShortcutIsKeptAndSaysSoNextToItsRecorder) {
    view().beginRecording(ShortcutAction::showEverything);
    type("Space", modifier_flag::command);  // Spotlight's
    const auto refused = recorder(ShortcutAction::showEverything);
    EXPECT_EQ(refused.shortcut, "⌘Space");
    EXPECT_EQ(refused.problem,
              "In use by macOS or another app. Tuckly keeps it and takes it when it is free.");
    EXPECT_TRUE(stored().contains(ShortcutAction::showEverything));
    // The others say nothing.
    EXPECT_EQ(recorder(ShortcutAction::toggleHiding).problem, "");
}

}  // namespace
}  // namespace tuckly
