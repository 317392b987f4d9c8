// The simulated bundle's string tables: the language chosen at launch, the plural forms of
// counted texts, and English for whatever is missing or broken, said in the log.

#include "sim/ports/sim_localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim/localization/counted_texts.h"
#include "sim/process/scratch_folder.h"

namespace tuckly::sim {
namespace {

namespace fs = std::filesystem;

// Builds a .stringsdict with the single entry "%lld seconds". An empty `one` leaves that form out
// altogether, as for Japanese: countedTable("", "%lld秒") holds an `other` form and nothing more.
std::string countedTable(const std::string& one, const std::string& other) {
    std::string forms;
    if (!one.empty())
        forms += "<key>one</key><string>" + one + "</string>";
    forms += "<key>other</key><string>" + other + "</string>";
    // The format %#@seconds@ names its variable, so the inner dictionary must have the key
    // `seconds` too. The forms go inside that dictionary, and the three closing tags then end the
    // variable, the entry and the root.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>%lld seconds</key><dict>
<key>NSStringLocalizedFormatKey</key><string>%#@seconds@</string>
<key>seconds</key><dict>
<key>NSStringFormatSpecTypeKey</key><string>NSStringPluralRuleType</string>
<key>NSStringFormatValueTypeKey</key><string>lld</string>)" +
           forms + "</dict></dict></dict></plist>";
}

// en, de, ja and pt-BR as a bundle holds them; xx with a broken .strings, yy with a broken
// .stringsdict.
class SimLocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        write("en", "Localizable.strings", R"("Quit Tuckly" = "Quit Tuckly";)");
        write("en", "Localizable.stringsdict", countedTable("%lld second", "%lld seconds"));
        // The plain German table also has "%lld seconds", in the plural. A count of 1 taken from
        // here would read "1 Sekunden", so the expected "1 Sekunde" proves that the .stringsdict
        // is asked first.
        write("de", "Localizable.strings",
              "\"Quit Tuckly\" = \"Tuckly beenden\";\n\"%lld seconds\" = \"%lld Sekunden\";");
        write("de", "Localizable.stringsdict", countedTable("%lld Sekunde", "%lld Sekunden"));
        write("ja", "Localizable.strings", "\"Quit Tuckly\" = \"Tucklyを終了\";");
        write("ja", "Localizable.stringsdict", countedTable("", "%lld秒"));
        write("pt-BR", "Localizable.strings", "\"Quit Tuckly\" = \"Encerrar Tuckly\";");
        write("pt-BR", "Localizable.stringsdict", countedTable("%lld segundo", "%lld segundos"));
        write("xx", "Localizable.strings", "\"Quit Tuckly\" = \"broken\"\n\"Other\" = \"x\";");
        // A good .strings beside a .stringsdict cut off in the middle: the plain text must still
        // come from yy while the counted one falls back.
        write("yy", "Localizable.strings", "\"Quit Tuckly\" = \"Quit (yy)\";");
        write("yy", "Localizable.stringsdict", "<plist><dict><key>%lld seconds</key>");
    }

    void write(const std::string& language, const std::string& name, const std::string& text) {
        const fs::path folder = scratch.path() / (language + ".lproj");
        fs::create_directories(folder);
        // The stream is a temporary that closes at the end of the statement, so the table is
        // complete on disk before a test opens it.
        std::ofstream(folder / name, std::ios::binary) << text;
    }

    // The callback holds `this`, so the returned object must not outlive the fixture whose log it
    // fills.
    SimLocalization open(const std::string& language) {
        return SimLocalization(scratch.path(), language,
                               [this](const std::string& line) { log.push_back(line); });
    }

    ScratchFolder scratch{"tuckly-localization"};
    std::vector<std::string> log;
};

TEST_F(SimLocalizationTest, ChoosesTheBundlesLanguageForTheSystemsAndCountsInIt) {
    struct Case {
        const char* system;
        const char* bundle;
        const char* quit;
        const char* one;
        const char* five;
    };
    // de-CH has no folder and goes to the plain de, while pt goes the other way, to the regional
    // pt-BR. Japanese shows the same form for 1 and 5 because its table has `other` alone.
    const Case cases[] = {
        {"de", "de", "Tuckly beenden", "1 Sekunde", "5 Sekunden"},
        {"de-CH", "de", "Tuckly beenden", "1 Sekunde", "5 Sekunden"},
        {"ja", "ja", "Tucklyを終了", "1秒", "5秒"},
        {"pt", "pt-BR", "Encerrar Tuckly", "1 segundo", "5 segundos"},
        {"en", "en", "Quit Tuckly", "1 second", "5 seconds"},
    };
    for (const Case& c : cases) {
        SimLocalization localization = open(c.system);
        EXPECT_EQ(localization.language(), c.bundle) << c.system;
        EXPECT_EQ(localization.localizedString("Quit Tuckly"), c.quit) << c.system;
        EXPECT_EQ(localization.localizedCount("%lld seconds", 1), c.one) << c.system;
        EXPECT_EQ(localization.localizedCount("%lld seconds", 5), c.five) << c.system;
        // A text the table lacks stays English.
        EXPECT_EQ(localization.localizedString("Not in any table"), "Not in any table");
    }
    // The log gathers lines over the whole loop, so one check at the end covers every case.
    // log.front() is evaluated only when the check fails, that is, when there is a line to show.
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(SimLocalizationTest, ShowsEnglishWithALogLineForAMissingOrBrokenTable) {
    struct Case {
        const char* system;
        const char* quit;
        const char* logged;  // a part of the one log line
    };
    // sv has no folder, xx loses its whole .strings, and yy keeps its own "Quit (yy)" although its
    // counts turn English. The fallback is thus made table by table.
    const Case cases[] = {
        {"sv", "Quit Tuckly", "no sv.lproj"},
        {"xx", "Quit Tuckly", "xx.lproj/Localizable.strings:2: expected ';'"},
        {"yy", "Quit (yy)", "yy.lproj/Localizable.stringsdict"},
    };
    for (const Case& c : cases) {
        // The size check below counts the lines of one case, so those of the case before must go
        // first.
        log.clear();
        SimLocalization localization = open(c.system);
        EXPECT_EQ(localization.localizedString("Quit Tuckly"), c.quit) << c.system;
        EXPECT_EQ(localization.localizedCount("%lld seconds", 5), "5 seconds") << c.system;
        ASSERT_EQ(log.size(), 1u) << c.system;
        EXPECT_NE(log[0].find(c.logged), std::string::npos) << log[0];
        EXPECT_NE(log[0].find("English"), std::string::npos) << log[0];
    }

    log.clear();
    // Here even the bundle folder does not exist, so there is no English table to fall back on:
    // the key itself is the English text. One line is still logged.
    SimLocalization nowhere(scratch.path() / "none", "de",
                            [this](const std::string& line) { log.push_back(line); });
    EXPECT_EQ(nowhere.localizedString("Quit Tuckly"), "Quit Tuckly");
    EXPECT_EQ(log.size(), 1u);
}

TEST(CountedTexts, RefuseATableTheBundleCouldNotUse) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Opens the property list and its root dictionary; each table built on it must close both
    // itself.
    const std::string head = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)";
    const Case cases[] = {
        {"not a property list", "%lld seconds"},
        {"no format", head + "<key>k</key><dict></dict></dict></plist>"},
        {"a variable the entry lacks",
         head + "<key>k</key><dict><key>NSStringLocalizedFormatKey</key><string>%#@n@</string>"
                "</dict></dict></plist>"},
        {"no other form",
         head + "<key>k</key><dict><key>NSStringLocalizedFormatKey</key><string>%#@n@</string>"
                "<key>n</key><dict><key>NSStringFormatSpecTypeKey</key>"
                "<string>NSStringPluralRuleType</string><key>one</key><string>1</string>"
                "</dict></dict></dict></plist>"},
    };
    // The result is a variant, and its string alternative means that the table was refused.
    for (const Case& c : cases)
        EXPECT_TRUE(std::holds_alternative<std::string>(readCountedTexts(c.text))) << c.name;
}

TEST(CountedTexts, PickThePluralCategoryOfEachLanguage) {
    struct Case {
        const char* language;
        long long count;
        const char* category;
    };
    // Zero is what sets these languages apart: French and Brazilian Portuguese count it as `one`,
    // English and Spanish as `other`. Japanese, Korean and Chinese have `other` even for 1. Tags
    // with a region or script, such as pt-BR and zh-Hans, are passed whole.
    const Case cases[] = {
        {"en", 1, "one"},        {"en", 0, "other"}, {"de", 1, "one"},   {"de", 2, "other"},
        {"fr", 0, "one"},        {"fr", 1, "one"},   {"fr", 2, "other"}, {"pt-BR", 0, "one"},
        {"es", 0, "other"},      {"it", 1, "one"},   {"ja", 1, "other"}, {"ko", 1, "other"},
        {"zh-Hans", 1, "other"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pluralCategory(c.language, c.count), c.category) << c.language << " " << c.count;
}

}  // namespace
}  // namespace tuckly::sim
