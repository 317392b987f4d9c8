#include <gtest/gtest.h>

#include <cmath>

#include "sim/text/pango_text_metrics.h"

namespace tuckly::sim {
namespace {

TEST(PangoTextMetrics, MeasuresInPointsLikeTheSystemFont) {
    PangoTextMetrics metrics;
    const Size hello = metrics.sizeWithSystemFont("Hello", 11);
    // Inter at 72 dpi: one unit per point, as AppKit measures.
    EXPECT_NEAR(hello.width, 27, 0.5);
    EXPECT_GT(hello.height, 11);
    EXPECT_LT(hello.height, 20);

    EXPECT_GT(metrics.sizeWithSystemFont("Hello", 22).width, 1.8 * hello.width);
    EXPECT_GT(metrics.sizeWithSystemFont("Hello, world", 11).width, hello.width);
    EXPECT_EQ(metrics.sizeWithSystemFont("", 11).width, 0);
}

TEST(PangoTextMetrics, SurvivesTextAndSizesFromOutside) {
    PangoTextMetrics metrics;
    // Invalid UTF-8 is measured with replacement characters rather than dropped.
    const Size invalid = metrics.sizeWithSystemFont("Bad\xff\xfe name", 11);
    EXPECT_TRUE(std::isfinite(invalid.width));
    EXPECT_GT(invalid.width, metrics.sizeWithSystemFont("Bad name", 11).width);
    EXPECT_GT(metrics.sizeWithSystemFont("日本語のアプリ", 11).width, 0);
    for (double size : {0.0, -3.0, std::nan("")})
        EXPECT_EQ(metrics.sizeWithSystemFont("Hello", size), (Size{})) << size;
    EXPECT_TRUE(std::isfinite(metrics.sizeWithSystemFont("Hello", 1e308).width));
}

// Tuckly's Japanese, Korean and Chinese texts take about one em per character, as in the Mac's
// system font; measured as Latin letters or missing-glyph boxes they would come out narrower or
// wider, and the row and the windows would be laid out for text they do not show.
TEST(PangoTextMetrics, MeasuresJapaneseKoreanAndChineseAtAboutAnEmACharacter) {
    PangoTextMetrics metrics;
    const double em = 13;
    for (const char* text : {"項目を隠す", "항목가리기", "显示全部项"}) {
        EXPECT_NEAR(metrics.sizeWithSystemFont(text, em).width, 5 * em, 0.1 * 5 * em) << text;
    }
}

}  // namespace
}  // namespace tuckly::sim
