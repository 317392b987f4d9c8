#include "settings/welcome_view.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/localization.h"

namespace tuckly {
namespace {

// Marks every text that went through the string table.
class MarkingLocalization final : public Localization {
  public:
    std::string localizedString(const std::string& key) override { return "<" + key + ">"; }
    std::string localizedCount(const std::string& key, long long count) override {
        return formatCount(localizedString(key), count);
    }
};

// The English table: every key is its own text.
class EnglishLocalization final : public Localization {
  public:
    std::string localizedString(const std::string& key) override { return key; }
    std::string localizedCount(const std::string& key, long long count) override {
        return formatCount(key, count);
    }
};

TEST(WelcomeView, ShowsTheHeadingTheThreeStepsAndTheClosingNoteInOrder) {
    EnglishLocalization english;
    const WelcomeView view = WelcomeView::make(english);

    using Style = WelcomeView::TextStyle;
    EXPECT_EQ(view.heading,
              (WelcomeView::Text{"Hide the menu bar items you rarely use", Style::title2Bold}));
    const std::string stepTexts[] = {
        // U+203A SINGLE RIGHT-POINTING ANGLE QUOTATION MARK
        "Allow Tuckly in Privacy & Security \xE2\x80\xBA Accessibility.",
        "In Settings, choose for each app: always show, hide with the button, or always hidden.",
        // U+2325 OPTION KEY
        "Click the button to hide or show. Right-click opens a second row with everything "
        "hidden. \xE2\x8C\xA5-click shows everything.",
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view.steps[i].number,
                  (WelcomeView::Text{std::to_string(i + 1), Style::headline}));
        EXPECT_EQ(view.steps[i].text, (WelcomeView::Text{stepTexts[i], Style::body}));
    }
    EXPECT_EQ(view.closingNote, (WelcomeView::Text{"Hidden items are managed by macOS. If "
                                                   "something looks wrong, quit Tuckly and "
                                                   "everything comes back.",
                                                   Style::calloutSecondary}));
}

TEST(WelcomeView, LocalizesEveryTextButTheStepNumbers) {
    MarkingLocalization marking;
    const WelcomeView view = WelcomeView::make(marking);

    auto localized = [](const std::string& text) {
        return text.size() > 2 && text.front() == '<' && text.back() == '>';
    };
    EXPECT_TRUE(localized(view.heading.text));
    EXPECT_TRUE(localized(view.closingNote.text));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(view.steps[i].number.text, std::to_string(i + 1));
        EXPECT_TRUE(localized(view.steps[i].text.text)) << view.steps[i].text.text;
    }
}

}  // namespace
}  // namespace tuckly
