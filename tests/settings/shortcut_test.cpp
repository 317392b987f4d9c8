#include "settings/shortcut.h"

#include <gtest/gtest.h>

#include "platform/application.h"
#include "settings/first_seen.h"

namespace tuckly {
namespace {

constexpr std::uint64_t kCmd = modifier_flag::command;
constexpr std::uint64_t kCtrl = modifier_flag::control;
constexpr std::uint64_t kOpt = modifier_flag::option;
constexpr std::uint64_t kShift = modifier_flag::shift;

std::uint16_t key(const char* name) {
    return keyCodeNamed(name).value();
}

TEST(ShortcutTest, ValidatesAndShowsShortcutsAsTheSystemDoes) {
    struct Case {
        const char* key;
        std::uint64_t modifiers;
        const char* display;
        std::optional<ShortcutProblem> problem;
    };
    const Case cases[] = {
        {"H", kCtrl | kOpt, "⌃⌥H", std::nullopt},
        // Drawn in the system's order whatever the order they were pressed in.
        {"K", kCmd | kShift | kOpt | kCtrl, "⌃⌥⇧⌘K", std::nullopt},
        {"Space", kCmd | kShift, "⇧⌘Space", std::nullopt},
        {"Left", kOpt, "⌥←", std::nullopt},
        {"F5", 0, "F5", std::nullopt},  // a function key may stand alone
        {"F20", kShift, "⇧F20", std::nullopt},
        {"H", 0, "H", ShortcutProblem::needsModifier},
        {"H", kShift, "⇧H", ShortcutProblem::needsModifier},  // only a capital letter
        {"Return", kShift, "⇧↩", ShortcutProblem::needsModifier},
    };
    for (const Case& c : cases) {
        const Shortcut shortcut{key(c.key), c.modifiers};
        EXPECT_EQ(displayString(shortcut), c.display) << c.key;
        EXPECT_EQ(shortcutProblem(shortcut), c.problem) << c.display;
    }
    // A key code no keyboard table names (the numeric pad's Enter) cannot be shown or kept.
    EXPECT_EQ(shortcutProblem({0x4C, kCmd}), ShortcutProblem::unknownKey);
    EXPECT_EQ(displayString({0x4C, kCmd}), "");
}

TEST(ShortcutTest, KeyNamesAndCodesAreTheKeyboardsPositions) {
    // A few that a wrong table would swap: the ANSI layout is not alphabetical.
    EXPECT_EQ(key("A"), 0x00);
    EXPECT_EQ(key("H"), 0x04);
    EXPECT_EQ(key("5"), 0x17);
    EXPECT_EQ(key("6"), 0x16);
    EXPECT_EQ(key("F1"), 0x7A);
    EXPECT_EQ(key("Space"), 0x31);
    EXPECT_EQ(keyName(0x0C), "Q");
    EXPECT_FALSE(keyCodeNamed("h"));  // names are the keycaps'
    EXPECT_FALSE(keyCodeNamed("F21"));
    EXPECT_TRUE(isFunctionKey(key("F13")));
    EXPECT_FALSE(isFunctionKey(key("Escape")));
}

TEST(ShortcutTest, CarbonModifiersAndEventFlagsKeepOnlyTheFourModifiers) {
    EXPECT_EQ(carbonModifiers(kCmd), 0x0100u);
    EXPECT_EQ(carbonModifiers(kShift), 0x0200u);
    EXPECT_EQ(carbonModifiers(kOpt), 0x0800u);
    EXPECT_EQ(carbonModifiers(kCtrl), 0x1000u);
    EXPECT_EQ(carbonModifiers(kCmd | kCtrl), 0x1100u);
    // Caps lock (0x10000) and the function-key flag (0x800000) are no part of a shortcut.
    EXPECT_EQ(shortcutModifiers(kCmd | 0x10000 | 0x800000), kCmd);
}

TEST(ShortcutTest, StoredTableRoundTripsAndEachBadEntryReadsAsNotSetAlone) {
    const ShortcutTable table{
        {ShortcutAction::toggleHiding, {key("H"), kCtrl | kOpt}},
        {ShortcutAction::openSettings, {key("F5"), 0}},
    };
    EXPECT_EQ(shortcutsFromStored(storedShortcuts(table)), table);

    const PropertyDictionary good = storedShortcuts(table);
    const PropertyValue badEntries[] = {
        PropertyValue("⌘H"),                 // not a dictionary
        PropertyDictionary{{"keyCode", 4}},  // no modifiers
        PropertyDictionary{{"keyCode", "4"}, {"modifiers", PropertyArray{"command"}}},
        PropertyDictionary{{"keyCode", 70000}, {"modifiers", PropertyArray{"command"}}},
        PropertyDictionary{{"keyCode", -1}, {"modifiers", PropertyArray{"command"}}},
        PropertyDictionary{{"keyCode", 4}, {"modifiers", PropertyArray{"hyper"}}},
        PropertyDictionary{{"keyCode", 4}, {"modifiers", PropertyArray{4}}},
        PropertyDictionary{{"keyCode", 4}, {"modifiers", PropertyArray{"shift"}}},  // invalid
        PropertyDictionary{{"keyCode", 0x4C}, {"modifiers", PropertyArray{"command"}}},
    };
    for (const PropertyValue& bad : badEntries) {
        PropertyDictionary stored = good;
        stored["showEverything"] = bad;
        stored["someLaterAction"] = good.at("toggleHiding");  // unknown action: ignored
        EXPECT_EQ(shortcutsFromStored(stored), table);
    }
    EXPECT_TRUE(shortcutsFromStored(PropertyValue(PropertyArray{})).empty());
}

TEST(FirstSeenTest, BoundKeepsWhatWouldOtherwiseMakeAnAppNewAgain) {
    const double now = 1'000'000;
    FirstSeenTable table;
    std::set<std::string> withMode;
    // One more than the bound: the oldest app has no stored mode, a younger one has one.
    for (std::size_t i = 0; i <= kMostAppsRemembered; ++i)
        table["app" + std::to_string(i)] = now - 10 * kNewAppSeconds + double(i);
    withMode.insert("app7");
    const FirstSeenTable bounded = boundedFirstSeen(table, withMode, now);
    EXPECT_EQ(bounded.size(), kMostAppsRemembered);
    EXPECT_FALSE(bounded.contains("app7"));  // its stored mode remembers it
    EXPECT_TRUE(bounded.contains("app0"));

    // Without such an app the oldest goes.
    const FirstSeenTable plain = boundedFirstSeen(table, {}, now);
    EXPECT_FALSE(plain.contains("app0"));
    EXPECT_TRUE(plain.contains("app1"));
    // A moded app seen within the day keeps its mark: the oldest unmoded one goes instead.
    table["app7"] = now - 60;
    EXPECT_TRUE(boundedFirstSeen(table, withMode, now).contains("app7"));
}

TEST(FirstSeenTest, AnAppIsNewForOneDayAndBadDatesAreDropped) {
    const FirstSeenTable table{{"a", 100.0}};
    EXPECT_TRUE(isNewApp(table, "a", 100.0 + kNewAppSeconds - 1));
    EXPECT_FALSE(isNewApp(table, "a", 100.0 + kNewAppSeconds));
    EXPECT_FALSE(isNewApp(table, "b", 100.0));
    const PropertyDictionary stored{{"a", PropertyDate{5}}, {"b", 5.0}, {"c", "today"}};
    EXPECT_EQ(firstSeenFromStored(stored), (FirstSeenTable{{"a", 5.0}}));
    EXPECT_EQ(firstSeenFromStored(storedFirstSeen(table)), table);
}

}  // namespace
}  // namespace tuckly
