#include "row/glyph_store.h"

#include <gtest/gtest.h>

namespace tuckly {
namespace {

BarApp appWithFrames(std::string key, std::vector<Rect> frames) {
    BarApp app;
    app.bundleID = std::move(key);
    app.itemCount = int(frames.size());
    app.frames = std::move(frames);
    return app;
}

std::vector<GlyphShot> shotsOfWidths(std::vector<double> widths) {
    std::vector<GlyphShot> shots;
    for (std::size_t i = 0; i < widths.size(); ++i)
        shots.push_back(GlyphShot{int(i), 1000 + 40 * double(i), widths[i], Image{}});
    return shots;
}

TimePoint at(double secondsSinceStart) {
    return TimePoint{seconds(secondsSinceStart)};
}

TEST(GlyphStoreMerge, ReplacesListedAppsAndKeepsTheRest) {
    GlyphStore store;
    EXPECT_FALSE(store.capturedAt().has_value());

    store.merge({{"a", shotsOfWidths({20})}, {"b", shotsOfWidths({22, 24})}}, at(10));
    EXPECT_EQ(store.capturedAt(), at(10));

    // Only A is listed: its list is replaced, B keeps its own.
    store.merge({{"a", shotsOfWidths({30, 31, 32})}}, at(20));
    EXPECT_EQ(store.capturedAt(), at(20));
    ASSERT_NE(store.shotsFor("a"), nullptr);
    EXPECT_EQ(store.shotsFor("a")->size(), 3u);
    ASSERT_NE(store.shotsFor("b"), nullptr);
    EXPECT_EQ(*store.shotsFor("b"), shotsOfWidths({22, 24}));

    // The empty map changes nothing, not even the time.
    store.merge({}, at(50));
    EXPECT_EQ(store.capturedAt(), at(20));
    EXPECT_EQ(store.shots().size(), 2u);

    // An app listed with no shots replaces its list with the empty one and counts as stored.
    store.merge({{"b", {}}}, at(60));
    EXPECT_TRUE(store.shotsFor("b")->empty());
    EXPECT_EQ(store.capturedAt(), at(60));
    EXPECT_EQ(store.shotsFor("c"), nullptr);
}

TEST(GlyphStoreMatches, NeedsOneShotPerMenuBarFrameOfASimilarWidth) {
    GlyphStore store;
    store.merge({{"a", shotsOfWidths({20})}, {"pair", shotsOfWidths({20, 30})}}, at(0));

    struct Case {
        const char* name;
        BarApp app;
        bool matches;
    };
    const Case cases[] = {
        {"no stored list", appWithFrames("other", {{0, 0, 20, 24}}), false},
        {"width 22.4 against 20", appWithFrames("a", {{0, 0, 22.4, 24}}), true},
        {"width 22.5 against 20", appWithFrames("a", {{0, 0, 22.5, 24}}), false},
        {"width 17.6 against 20", appWithFrames("a", {{0, 0, 17.6, 24}}), true},
        {"width 17.5 against 20", appWithFrames("a", {{0, 0, 17.5, 24}}), false},
        {"the position does not count", appWithFrames("a", {{700, 0, 20, 24}}), true},
        {"one frame more than shots", appWithFrames("a", {{0, 0, 20, 24}, {30, 0, 20, 24}}), false},
        {"no frame", appWithFrames("a", {}), false},
        {"off-bar frames are not items", appWithFrames("a", {{0, 40, 20, 24}, {0, 0, 20, 24}}),
         true},
        {"paired by left edge", appWithFrames("pair", {{90, 0, 30, 24}, {50, 0, 20, 24}}), true},
        {"paired by left edge, swapped widths",
         appWithFrames("pair", {{90, 0, 20, 24}, {50, 0, 30, 24}}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store.matches(c.app), c.matches) << c.name;
}

TEST(GlyphStoreMatches, PairsByPositionNotByTheShotsIndex) {
    // A capture that lost the middle item stored indexes 0 and 2; with two frames now, the
    // shots pair with them in order.
    GlyphStore store;
    std::vector<GlyphShot> shots = shotsOfWidths({20, 30});
    shots[1].index = 2;
    store.merge({{"a", shots}}, at(0));
    EXPECT_TRUE(store.matches(appWithFrames("a", {{0, 0, 20, 24}, {40, 0, 30, 24}})));
    EXPECT_FALSE(
        store.matches(appWithFrames("a", {{0, 0, 20, 24}, {40, 0, 22, 24}, {80, 0, 30, 24}})));
}

TEST(GlyphStoreIsFresh, NeedsMatchingCandidatesAndARecentCapture) {
    const BarApp a = appWithFrames("a", {{0, 0, 20, 24}});
    GlyphStore store;
    // Nothing was ever captured: not fresh, even though no candidate fails to match (a stored
    // list always comes with a capture time, so this is the only way to have none).
    EXPECT_FALSE(store.isFresh({}, at(0)));

    store.merge({{"a", shotsOfWidths({20})}}, at(100));
    EXPECT_TRUE(store.isFresh({a}, at(100)));
    EXPECT_TRUE(store.isFresh({a}, at(130)));
    EXPECT_FALSE(store.isFresh({a}, at(131)));
    EXPECT_TRUE(store.isFresh({}, at(130)));
    EXPECT_FALSE(store.isFresh({a, appWithFrames("b", {{0, 0, 20, 24}})}, at(101)));
}

}  // namespace
}  // namespace tuckly
