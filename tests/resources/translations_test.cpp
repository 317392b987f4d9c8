// Every language of the Mac bundle against English (resources/macos/en.lproj): the same keys,
// texts that take the same arguments, nothing left in English that is not a name, and counted
// texts (.stringsdict) with the plural forms each language needs. A text that another branch
// adds in English fails HoldEveryEnglishKey once, listing every key still to translate.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "resources/format_specifiers.h"
#include "sim/localization/counted_texts.h"
#include "sim/localization/strings_file.h"
#include "sim/ports/sim_localization.h"

namespace tuckly::testing {
namespace {

namespace fs = std::filesystem;

using sim::CountedTexts;
using sim::StringsError;
using sim::StringsTable;

// Loads the English tables and those of each listed language from the source tree, then checks
// them against one another. The fixture reads the files from disk before each test, and the tests
// only compare the loaded tables. English keys serve as the reference, and because a key is itself
// the English text, it is also what a translation's arguments and wording are compared with.
// Problems are mostly gathered per language and reported together, so one run shows them all.
const std::set<std::string> kLanguages = {"de", "es", "fr", "it", "ja", "ko", "pt-BR", "zh-Hans"};

// Texts a language writes as English does: names, and words the language has taken over
// (macOS itself shows them so there).
const std::map<std::string, std::set<std::string>> kSameAsEnglish = {
    {"de", {"OK", "Bluetooth", "Display"}},  {"es", {"Bluetooth", "Wi-Fi"}},
    {"fr", {"OK", "Bluetooth", "Wi-Fi"}},    {"it", {"OK", "Bluetooth", "Wi-Fi"}},
    {"ja", {"OK", "Bluetooth", "Wi-Fi"}},    {"ko", {"Bluetooth", "Wi-Fi"}},
    {"pt-BR", {"OK", "Bluetooth", "Wi-Fi"}}, {"zh-Hans", {}},
};

// The plural categories Foundation asks a language for, for whole numbers.
std::set<std::string> pluralCategories(const std::string& language) {
    if (language == "ja" || language == "ko" || language == "zh-Hans")
        return {"other"};
    // English and any language not named above land here. A language with further categories, such
    // as Polish with few and many, needs its own branch, or its correct forms would be reported as
    // wrong.
    return {"one", "other"};
}

fs::path resourcesDir() {
    const char* dir = std::getenv("TUCKLY_SOURCE_DIR");
    // An unset variable gives an empty path, which SetUp turns into a failure before any file is
    // looked up.
    return dir ? fs::path(dir) / "resources" / "macos" : fs::path();
}

std::string fileText(const fs::path& file) {
    // Binary mode hands the parsers the bytes as stored, with no newline conversion. A file that
    // cannot be opened reads as an empty string, so load checks that it exists first.
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct LanguageTables {
    StringsTable strings;
    CountedTexts counted;
};

// GoogleTest builds a new fixture object for each test, so every test reads the files again and
// none sees another's changes.
class Translations : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test compares tables
        // that were never loaded.
        ASSERT_FALSE(resourcesDir().empty()) << "TUCKLY_SOURCE_DIR must name the source folder";
        english = load("en");
        for (const std::string& language : kLanguages)
            languages[language] = load(language);
    }

    // The language's tables; a table that does not read fails the test here, with its line.
    LanguageTables load(const std::string& language) {
        LanguageTables tables;
        const fs::path folder = resourcesDir() / (language + ".lproj");
        const fs::path strings = folder / "Localizable.strings";
        if (!fs::exists(strings)) {
            // ADD_FAILURE records the failure and carries on. The fatal ASSERT macros cannot be
            // used here, since they need a function returning void.
            ADD_FAILURE() << strings.string() << " is missing";
            // The empty tables still go to the test, which may then list every key of this
            // language as missing. The .stringsdict is not looked at in this case, whereas a
            // .strings file that exists but does not parse still lets it be read.
            return tables;
        }
        auto parsed = sim::parseStringsFile(fileText(strings));
        if (auto* error = std::get_if<StringsError>(&parsed))
            ADD_FAILURE() << strings.string() << ":" << error->line << ": " << error->message;
        else
            tables.strings = std::get<StringsTable>(parsed);
        const fs::path counted = folder / "Localizable.stringsdict";
        if (!fs::exists(counted)) {
            ADD_FAILURE() << counted.string() << " is missing";
            return tables;
        }
        auto read = sim::readCountedTexts(fileText(counted));
        if (auto* error = std::get_if<std::string>(&read))
            ADD_FAILURE() << counted.string() << ": " << *error;
        else
            tables.counted = std::get<CountedTexts>(read);
        return tables;
    }

    LanguageTables english;
    // English stays out of this map, so loops over it never compare English with itself.
    std::map<std::string, LanguageTables> languages;
};

// One line per language with what it lacks, so a merge that adds texts sees them all at once.
std::string listed(const std::map<std::string, std::set<std::string>>& keysByLanguage) {
    std::string out;
    for (const auto& [language, keys] : keysByLanguage) {
        if (keys.empty())
            continue;
        out += "\n  " + language + ":";
        for (const std::string& key : keys)
            out += "\n    \"" + key + "\"";
    }
    return out;
}

TEST_F(Translations, ShipTheBundlesLanguages) {
    const std::vector<std::string> found = sim::bundleLanguages(resourcesDir());
    std::set<std::string> expected = kLanguages;
    expected.insert("en");
    // Comparing sets ignores the order of the folders found and fails both for a language that is
    // missing and for one that is not listed in kLanguages.
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), expected);
}

// The keys of one language's tables that the other's lack, those of the .stringsdict marked.
std::set<std::string> keysNotIn(const LanguageTables& from, const LanguageTables& in) {
    // The difference runs one way only: English against a translation gives what is untranslated,
    // and the swapped call gives what is stale. A key absent from both tables appears twice, once
    // plain and once marked.
    std::set<std::string> keys;
    for (const auto& [key, text] : from.strings) {
        if (in.strings.count(key) == 0)
            keys.insert(key);
    }
    for (const auto& [key, text] : from.counted) {
        if (in.counted.count(key) == 0)
            keys.insert(key + " (Localizable.stringsdict)");
    }
    return keys;
}

TEST_F(Translations, HoldEveryEnglishKey) {
    std::map<std::string, std::set<std::string>> missing;
    for (const auto& [language, tables] : languages) {
        // Only languages that lack something get an entry, so an empty map means success.
        if (std::set<std::string> keys = keysNotIn(english, tables); !keys.empty())
            missing[language] = std::move(keys);
    }
    EXPECT_TRUE(missing.empty()) << "English texts still to translate:" << listed(missing);
}

TEST_F(Translations, HoldOnlyEnglishKeys) {
    std::map<std::string, std::set<std::string>> stale;
    for (const auto& [language, tables] : languages) {
        if (std::set<std::string> keys = keysNotIn(tables, english); !keys.empty())
            stale[language] = std::move(keys);
    }
    EXPECT_TRUE(stale.empty()) << "texts English no longer has:" << listed(stale);
}

TEST_F(Translations, TakeTheArgumentsOfTheEnglishText) {
    for (const auto& [language, tables] : languages) {
        for (const auto& [key, text] : tables.strings) {
            if (auto mismatch = specifierMismatch(key, text))
                ADD_FAILURE() << language << ": \"" << text << "\" " << *mismatch;
        }
    }
}

TEST_F(Translations, LeaveNothingInEnglishButNames) {
    std::map<std::string, std::set<std::string>> untranslated;
    for (const auto& [language, tables] : languages) {
        // at() throws for a language without an entry, so each language in kLanguages needs one
        // here, even an empty one as zh-Hans has.
        const std::set<std::string>& allowed = kSameAsEnglish.at(language);
        for (const auto& [key, text] : tables.strings) {
            if (text == key && allowed.count(key) == 0)
                untranslated[language].insert(key);
        }
        // An allowance that no longer applies would hide the next untranslated text.
        for (const std::string& key : allowed) {
            const auto found = tables.strings.find(key);
            EXPECT_TRUE(found != tables.strings.end() && found->second == key)
                << language << ": \"" << key << "\" is allowed to stay English but is not";
        }
    }
    EXPECT_TRUE(untranslated.empty()) << "texts left in English:" << listed(untranslated);
}

TEST_F(Translations, CountTheWayEachLanguageDoes) {
    // Every counted English key must also stand in Localizable.strings.
    for (const auto& [key, text] : english.counted)
        EXPECT_TRUE(english.strings.count(key)) << "\"" << key << "\" is counted but not a text";
    std::map<std::string, LanguageTables> all = languages;
    // The copy adds English, whose own plural forms must pass the same checks.
    all["en"] = english;
    for (const auto& [language, tables] : all) {
        const std::set<std::string> categories = pluralCategories(language);
        for (const auto& [key, counted] : tables.counted) {
            // Without variables the loop below would check nothing and the entry would pass
            // unseen.
            EXPECT_FALSE(counted.variables.empty()) << language << ": \"" << key << "\"";
            for (const auto& [name, variable] : counted.variables) {
                std::set<std::string> forms;
                for (const auto& [category, form] : variable.forms) {
                    forms.insert(category);
                    // Each form starts from a fresh copy of the format, because the replacement
                    // uses up the placeholder. With the format "%#@n@ left", the variable n and
                    // the form "%d items", the text compared with the key is "%d items left".
                    std::string written = counted.format;
                    const std::string placeholder = "%#@" + name + "@";
                    written.replace(written.find(placeholder), placeholder.size(), form);
                    if (auto mismatch = specifierMismatch(key, written))
                        ADD_FAILURE() << language << ": the \"" << category << "\" form of \""
                                      << key << "\" " << *mismatch;
                }
                // Equality catches both directions: a German text with only "other" fails, and so
                // does a Japanese one that adds "one".
                EXPECT_EQ(forms, categories)
                    << language << ": the plural forms of \"" << key << "\"";
                const std::vector<FormatSpecifier> specifiers = formatSpecifiers(key);
                // The emptiness test comes first so that specifiers[0] is not read for a key
                // without arguments. Each variable is held to the key's first specifier.
                EXPECT_TRUE(!specifiers.empty() && variable.valueType == specifiers[0].conversion)
                    << language << ": the value type of \"" << key << "\"";
            }
        }
    }
}

}  // namespace
}  // namespace tuckly::testing
