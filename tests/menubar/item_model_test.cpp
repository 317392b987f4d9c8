/*
 * Checks the rules that identify and place menu bar entries: how modes and keys are spelled, how
 * names are made fit to show, and which frames lie on the bar. The tests share no state; each
 * feeds literal values to the functions and compares the results. Many inputs sit just outside
 * what is accepted, to fix where each rule ends.
 */
#include "menubar/item_model.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/workspace.h"

namespace tuckly {
namespace {

TEST(ItemMode, ParsesExactlyTheThreeRawValues) {
    EXPECT_EQ(itemModeFromRaw("always"), ItemMode::always);
    EXPECT_EQ(itemModeFromRaw("toggled"), ItemMode::toggled);
    EXPECT_EQ(itemModeFromRaw("shown"), ItemMode::shown);
    // Matching is exact and case-sensitive, and unknown or empty text gives no value instead of a
    // default mode.
    for (const char* raw : {"Shown", "hidden", "", "ALWAYS"}) {
        EXPECT_FALSE(itemModeFromRaw(raw).has_value()) << raw;
    }
    for (ItemMode mode : allItemModes())
        EXPECT_EQ(itemModeFromRaw(rawValue(mode)), mode);
}

// Name, pid and frames all differ and the entries still compare equal, so equality cannot be used
// to notice a moved item or a restarted process.
TEST(BarApp, EqualityIsKeyAndItemCountOnly) {
    BarApp a{"com.example.a", "A", {}, 10, 2, std::nullopt, {{1, 2, 3, 4}}};
    BarApp b{"com.example.a", "Other", {}, 99, 2, std::nullopt, {}};
    EXPECT_EQ(a, b);
    b.itemCount = 1;
    EXPECT_NE(a, b);
}

// One application gains fields step by step, and each new one takes precedence: the pid is the
// last resort, then the last component of the executable path, then the bundle identifier.
TEST(AppKey, FormsForApplicationsWithoutBundleIdentifier) {
    RunningApplication app;
    app.pid = 812;
    EXPECT_EQ(app_key::forApplication(app), "process:812");
    app.executablePath = "/Applications/Foo.app/Contents/MacOS/Foo";
    EXPECT_EQ(app_key::forApplication(app), "process:Foo");
    app.bundleIdentifier = "com.example.foo";
    EXPECT_EQ(app_key::forApplication(app), "com.example.foo");
}

// Names come from other apps: nothing in one may reorder how it, or the text around it, reads.
TEST(AppKey, DisplayNamesLoseTheCharactersThatReorderText) {
    // The kept neighbours share leading UTF-8 bytes with removed characters: U+2065 is E2 81 A5
    // and U+2066 is E2 81 A6, so the third byte has to decide. The last name ends after two bytes
    // of such a sequence, where a check must not read a third.
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases{
        {"Driftbox", "Driftbox"},
        {"\u202E"
         "exe.txt",
         "exe.txt"},                               // right-to-left override
        {"a\u2066b\u2069c\u202Ad\u202C", "abcd"},  // isolates, embedding, pop
        {"\u05E2\u05D1\u05E8\u05D9\u05EA", "\u05E2\u05D1\u05E8\u05D9\u05EA"},  // Hebrew stays
        {"\u200Fmark\u2014dash\u2065", "\u200Fmark\u2014dash\u2065"},          // neighbours stay
        {"\u202E", "com.example.foo"},  // nothing left: the key
        {std::nullopt, "com.example.foo"},
        {"\xE2\x80", "\xE2\x80"},  // cut short: kept as it was
    };
    for (const auto& [name, shown] : cases) {
        RunningApplication app;
        app.bundleIdentifier = "com.example.foo";
        app.localizedName = name;
        EXPECT_EQ(app_key::displayName(app), shown) << name.value_or("(none)");
    }
}

// The top edge y decides: -1 is included and 40 is not, whatever the height. A width of 0 is off
// the bar.
TEST(IsOnMenuBar, Bounds) {
    EXPECT_TRUE(isOnMenuBar({0, -1, 10, 22}));
    EXPECT_TRUE(isOnMenuBar({0, 39.9, 10, 22}));
    EXPECT_FALSE(isOnMenuBar({0, -1.01, 10, 22}));
    EXPECT_FALSE(isOnMenuBar({0, 40, 10, 22}));
    EXPECT_FALSE(isOnMenuBar({0, 0, 0, 22}));
    EXPECT_FALSE(isOnMenuBar({0, -30, 10, 22}));
}

// Frames come from other processes: anything not a real, non-negative size is off the bar.
TEST(IsOnMenuBar, MalformedFramesAreOffTheBar) {
    // Every ordered comparison with NaN is false, so a test written only as rejections, such as y
    // < -1, would let NaN through.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const Rect cases[] = {
        {nan, 0, 10, 22}, {0, nan, 10, 22},  {0, 0, nan, 22},   {0, 0, 10, nan},
        {inf, 0, 10, 22}, {-inf, 0, 10, 22}, {0, -inf, 10, 22}, {0, 0, inf, 22},
        {0, 0, 10, inf},  {0, 0, -10, 22},   {0, 0, 10, -22},
    };
    for (const Rect& frame : cases) {
        EXPECT_FALSE(isOnMenuBar(frame))
            << frame.x << " " << frame.y << " " << frame.width << " " << frame.height;
    }
    EXPECT_TRUE(isOnMenuBar({0, 0, 10, 0})) << "a flat frame is still a position on the bar";
}

TEST(SystemItems, CodesAndIdentifiers) {
    // The Notes and clock keys yield no code and are skipped without failing the rest.
    EXPECT_EQ(systemItemCodes(
                  {"system-item:wifi", "system-item:volume", "process:Notes", "system-item:clock"}),
              (std::set<int>{6, 5}));
    EXPECT_FALSE(systemItemForIdentifier("com.apple.menuextra.clock").has_value());
    auto sound = systemItemForIdentifier("com.apple.menuextra.sound");
    ASSERT_TRUE(sound.has_value());
    // The identifier says sound but the key is volume, so a key cannot be derived from the
    // identifier's last part.
    EXPECT_EQ(sound->key, "volume");
    EXPECT_FALSE(systemItemForIdentifier("com.apple.menuextra.Sound").has_value());
    ASSERT_EQ(systemItemCatalogue().size(), 7u);
    // Fixes the position as well as the size: reordering the catalogue so that volume leaves index
    // 3 fails here.
    EXPECT_EQ(systemItemCatalogue()[3].appKey(), "system-item:volume");
}

}  // namespace
}  // namespace tuckly
