// The readers behind the string-table checks: the .strings parser, the scan of the sources for
// localization keys, and the comparison of a translation's format specifiers with English.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "resources/format_specifiers.h"
#include "resources/text_keys.h"
#include "sim/localization/strings_file.h"

namespace tuckly::testing {

using sim::parseStringsFile;
using sim::StringsError;
using sim::StringsTable;
namespace {

TEST(StringsFileParser, ReadsEntriesEscapesAndComments) {
    const std::string text =
        "\xEF\xBB\xBF/* A header comment\n   over two lines. */\n"
        "\"Plain\" = \"Plain\";\n"
        "// a line comment with \"quotes\" = \"x\";\n"
        "\"Quote \\\"inside\\\"\" = \"Back\\\\slash\\nnew line\\ttab\";\n"
        "\"Ellipsis\\U2026\" = \"Settings\xE2\x80\xA6\";\n"
        "\"Pair\" = \"\\UD83D\\UDE00\";\n"
        "\"Octal\" = \"\\101\";\n"
        "\"Self\";\n"
        "unquoted_word = other.word;\n"
        "\"Spaced\"   =\n   \"value\"  ;  /* trailing */\n";
    auto parsed = parseStringsFile(text);
    ASSERT_TRUE(std::holds_alternative<StringsTable>(parsed))
        << std::get<StringsError>(parsed).message;
    const StringsTable expected = {
        {"Plain", "Plain"},
        {"Quote \"inside\"", "Back\\slash\nnew line\ttab"},
        {"Ellipsis\xE2\x80\xA6", "Settings\xE2\x80\xA6"},
        {"Pair", "\xF0\x9F\x98\x80"},
        {"Octal", "A"},
        {"Self", "Self"},
        {"unquoted_word", "other.word"},
        {"Spaced", "value"},
    };
    EXPECT_EQ(std::get<StringsTable>(parsed), expected);
}

TEST(StringsFileParser, RejectsMalformedTablesWithTheirLine) {
    struct Case {
        const char* name;
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"missing semicolon", "\"A\" = \"A\";\n\"B\" = \"B\"\n\"C\" = \"C\";\n", 3},
        {"unterminated string", "\"A\" = \"A\";\n\"B\" = \"B;\n", 2},
        {"unterminated comment", "\"A\" = \"A\";\n/* open\n", 2},
        {"missing value", "\"A\" = ;\n", 1},
        {"duplicate key", "\"A\" = \"A\";\n\"A\" = \"other\";\n", 2},
        {"half a surrogate pair", "\"A\" = \"\\UD83D\";\n", 1},
        {"short unicode escape", "\"A\" = \"\\U20\";\n", 1},
        {"no key", "= \"A\";\n", 1},
    };
    for (const Case& c : cases) {
        auto parsed = parseStringsFile(c.text);
        ASSERT_TRUE(std::holds_alternative<StringsError>(parsed)) << c.name;
        EXPECT_EQ(std::get<StringsError>(parsed).line, c.line) << c.name;
        EXPECT_FALSE(std::get<StringsError>(parsed).message.empty()) << c.name;
    }
}

TEST(TextKeyScan, FindsKeysInEveryFormTheSourcesUse) {
    const std::vector<SourceText> sources = {
        {"controller.cpp", R"cpp(
#include "x.h"  // "not a key"
             std::string Controller::text(const char* key) {
                 return platform_.localization.localizedString(key);
             }
             void Controller::alert() {
                 show(text("Couldn't hide items"),
                      text("macOS refused to hide the menu bar items. Your macOS version may "
                           "not be supported."));
                 const std::string d = text(hidden ? "Show hidden items" : "Hide items");
                 log("Tuckly: not a key"); /* text("in a comment") */
                 text(format("inner call"));
             }
         )cpp"},
        {"menu.cpp", R"cpp(
             void Controller::menu() {
                 const auto item = [this](const char* title, const char* key) {
                     return MenuItem{.title = text(title), .keyEquivalent = key};
                 };
                 item("Settings\u2026", ",");
                 const auto step = [&](const char* number, const char* body) {
                     return Step{number, text(body)};
                 };
                 step("1", "Allow Tuckly in Privacy & Security \u203A Accessibility.");
             }
         )cpp"},
        {"presenter.h", R"cpp(
             static constexpr const char* kSettingsTitle = "Tuckly Settings";
         )cpp"},
        {"presenter.cpp", R"cpp(
             void Presenter::show() {
                 title = platform_.localization.localizedString(kSettingsTitle);
                 name = platform_.localization.localizedString(control.title);
                 if (raw == "shown")
                     return;
                 item("A lambda of another file", "");
             }
         )cpp"},
    };
    const std::set<std::string> expected = {
        "Couldn't hide items",
        "macOS refused to hide the menu bar items. Your macOS version may not be supported.",
        "Show hidden items",
        "Hide items",
        "Settings\xE2\x80\xA6",
        "Allow Tuckly in Privacy & Security \xE2\x80\xBA Accessibility.",
        "Tuckly Settings",
    };
    EXPECT_EQ(localizationKeysIn(sources), expected);
}

TEST(FormatSpecifierCheck, HoldsATranslationToTheArgumentsOfItsEnglishText) {
    struct Case {
        const char* english;
        const char* translation;
        bool takesTheSameArguments;
    };
    const Case cases[] = {
        {"%lld seconds", "%lld Sekunden", true},
        {"%lld seconds", "%lld秒", true},
        {"%lld seconds", "%d Sekunden", false},  // another length: the count is read wrongly
        {"%lld seconds", "Sekunden", false},     // the count is left out
        {"%lld seconds", "%lld %lld", false},    // an argument that is never given
        {"%@ of %@", "%2$@ の %1$@", true},      // reordered with positions
        {"%@ has %lld", "%2$lld: %1$@", true},
        {"%@ has %lld", "%lld: %@", false},       // reordered without positions
        {"%@ has %lld", "%1$@ hat %lld", false},  // positional and plain mixed
        {"100%% sure", "100 %% sicher", true},    // %% is text
        {"Plain", "Schlicht", true},
        {"Plain", "Zu 100%", true},  // a lone percent sign is printed as it is
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!specifierMismatch(c.english, c.translation).has_value(), c.takesTheSameArguments)
            << c.english << " -> " << c.translation;
    }
}

}  // namespace
}  // namespace tuckly::testing
