// The Mac bundle's string table (resources/macos/en.lproj/Localizable.strings) against the
// texts the core asks the Localization port for. A key missing from the table would still show
// in English, but only by accident of the fallback; a stale one hides a renamed text.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "menubar/item_model.h"
#include "platform/localization.h"
#include "resources/text_keys.h"
#include "row/row_layout.h"
#include "settings/welcome_view.h"
#include "sim/localization/strings_file.h"

namespace tuckly::testing {

using sim::parseStringsFile;
using sim::StringsError;
using sim::StringsTable;
namespace {

namespace fs = std::filesystem;

fs::path sourceDir() {
    const char* dir = std::getenv("TUCKLY_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path();
}

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string listed(const std::set<std::string>& keys) {
    std::string out;
    for (const std::string& key : keys)
        out += "\n  \"" + key + "\"";
    return out;
}

// Every key handed to it, answered in English.
class RecordingLocalization final : public Localization {
  public:
    std::string localizedString(const std::string& key) override {
        keys.insert(key);
        return key;
    }
    std::string localizedCount(const std::string& key, long long count) override {
        return formatCount(localizedString(key), count);
    }
    std::set<std::string> keys;
};

class FixedTextMetrics final : public TextMetrics {
  public:
    Size sizeWithSystemFont(const std::string& text, double pointSize) override {
        return {double(text.size()) * pointSize / 2, pointSize};
    }
};

class AnySymbolImages final : public Images {
  public:
    std::optional<Image> systemSymbol(const std::string& name,
                                      const std::string& accessibilityDescription) override {
        Image image;
        image.kind = Image::Kind::symbol;
        image.name = name;
        image.accessibilityDescription = accessibilityDescription;
        return image;
    }
    Image applicationIcon() override { return Image::genericApplicationIcon(); }
};

// The keys that live in tables of records, where reading the source cannot follow them: asked
// for by running the code that looks them up.
std::set<std::string> keysFromTables() {
    RecordingLocalization localization;
    systemItems(localization);
    WelcomeView::make(localization);
    FixedTextMetrics metrics;
    AnySymbolImages images;
    const RowLayoutServices services{metrics, images, localization};
    for (bool allShown : {false, true})
        describeRow({}, allShown, ScreenRect{0, 0, 1440, 900}, ScreenRect{1200, 876, 24, 24},
                    services);
    return localization.keys;
}

std::vector<SourceText> coreSources() {
    std::vector<SourceText> sources;
    for (const char* folder : {"app", "menubar", "status", "row", "settings", "uninstall"}) {
        for (const auto& entry : fs::recursive_directory_iterator(sourceDir() / "src" / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".cpp" || extension == ".h")
                sources.push_back({entry.path().string(), fileText(entry.path())});
        }
    }
    return sources;
}

std::set<std::string> coreKeys() {
    std::set<std::string> keys = localizationKeysIn(coreSources());
    keys.merge(keysFromTables());
    return keys;
}

class LocalizableStrings : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(sourceDir().empty()) << "TUCKLY_SOURCE_DIR must name the source folder";
        const fs::path file =
            sourceDir() / "resources" / "macos" / "en.lproj" / "Localizable.strings";
        ASSERT_TRUE(fs::exists(file)) << file;
        auto parsed = parseStringsFile(fileText(file));
        if (auto* error = std::get_if<StringsError>(&parsed))
            FAIL() << file.string() << ":" << error->line << ": " << error->message;
        table = std::get<StringsTable>(parsed);
        for (const auto& [key, value] : table)
            inTable.insert(key);
    }

    StringsTable table;
    std::set<std::string> inTable;
};

TEST_F(LocalizableStrings, HoldsEveryTextTheCoreAsksFor) {
    std::set<std::string> missing;
    for (const std::string& key : coreKeys()) {
        if (inTable.count(key) == 0)
            missing.insert(key);
    }
    EXPECT_TRUE(missing.empty()) << "keys the core uses but Localizable.strings lacks:"
                                 << listed(missing);
}

TEST_F(LocalizableStrings, HoldsOnlyTextsTheCoreStillUses) {
    const std::set<std::string> used = coreKeys();
    std::set<std::string> stale;
    for (const std::string& key : inTable) {
        if (used.count(key) == 0)
            stale.insert(key);
    }
    EXPECT_TRUE(stale.empty()) << "keys in Localizable.strings that the core no longer uses:"
                               << listed(stale);
}

// A text that shows a count takes its words from the .stringsdict by the count; without an
// entry every language would be left with the one form of Localizable.strings.
TEST_F(LocalizableStrings, EveryCountedTextHasAPluralEntry) {
    const fs::path file =
        sourceDir() / "resources" / "macos" / "en.lproj" / "Localizable.stringsdict";
    ASSERT_TRUE(fs::exists(file)) << file;
    const std::string plist = fileText(file);
    const std::set<std::string> counted = localizationKeysIn(coreSources(), {"localizedCount"});
    EXPECT_FALSE(counted.empty());
    for (const std::string& key : counted) {
        const std::size_t entry = plist.find("<key>" + key + "</key>");
        ASSERT_NE(entry, std::string::npos) << "no .stringsdict entry for \"" << key << "\"";
        const std::size_t next = plist.find("</dict>\n\t</dict>", entry);
        const std::string body = plist.substr(entry, next - entry);
        for (const char* needed : {"NSStringLocalizedFormatKey", "NSStringPluralRuleType",
                                   "<key>one</key>", "<key>other</key>"})
            EXPECT_NE(body.find(needed), std::string::npos) << key << " lacks " << needed;
    }
}

TEST_F(LocalizableStrings, EnglishTextIsBothKeyAndValue) {
    for (const auto& [key, value] : table)
        EXPECT_EQ(value, key);
}

}  // namespace
}  // namespace tuckly::testing
