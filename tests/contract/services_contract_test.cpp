// The smaller services: the main bundle, the string table, the notification centre, other
// domains' preferences, text measurement and symbol images, each as macOS answers.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "contract_fixture.h"
#include "menubar/item_model.h"
#include "row/row_layout.h"

namespace tuckly::contract {
namespace {

using BundleContract = ContractTest;
using LocalizationContract = ContractTest;
using NotificationCenterContract = ContractTest;
using PreferencesContract = ContractTest;
using TextMetricsContract = ContractTest;
using ImagesContract = ContractTest;

TEST_F(BundleContract, NamesAnExistingFolderAndAnIdentifierOrNone) {
    const std::string path = backend->bundle().bundlePath();
    // Stops here on an empty path, since front() and back() below are undefined on an empty
    // string.
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_NE(path.back(), '/');
    EXPECT_TRUE(backend->fileManager().fileExists(path));
    // No identifier at all is an accepted answer, but one that is present must have text in it.
    if (auto identifier = backend->bundle().bundleIdentifier()) {
        EXPECT_FALSE(identifier->empty());
    }
}

TEST_F(LocalizationContract, FallsBackToTheKeyItself) {
    // The key is the English text, so a table without the key (or no table) shows it as is.
    for (const char* key : {"Hiding is unavailable", "Settings\xE2\x80\xA6", "%lld seconds",
                            "No such text in any table \xE2\x80\x94 tuckly contract"})
        EXPECT_EQ(backend->localization().localizedString(key), key);
}

TEST_F(LocalizationContract, WritesTheCountIntoACountedText) {
    Localization& localization = backend->localization();
    // localizedString hands back "%lld seconds" with its placeholder still in it; only this call
    // puts the number in, so the two are not interchangeable for counted texts.
    EXPECT_EQ(localization.localizedCount("%lld seconds", 30), "30 seconds");
    // A key no table holds is its own format.
    EXPECT_EQ(localization.localizedCount("%lld things \xE2\x80\x94 tuckly contract", 7),
              "7 things \xE2\x80\x94 tuckly contract");
}

TEST_F(NotificationCenterContract, DeliversSynchronouslyToObserversOfTheName) {
    NotificationCenter& center = backend->notificationCenter();
    // Only the address matters: observers compare the pointer they receive with it, and the value
    // is never read.
    const int sender = 0;
    std::vector<std::string> calls;
    auto first = center.addObserver("TucklySettingsDidChange", [&](const void* object) {
        calls.push_back(object == &sender ? "first with sender" : "first");
    });
    auto second = center.addObserver("TucklySettingsDidChange", [&](const void* object) {
        calls.push_back(object == &sender ? "second with sender" : "second");
    });
    // The token is held to the end of the test, like the other two, so this observer's silence
    // comes from its different name and not from having been removed.
    auto other =
        center.addObserver("SomethingElse", [&](const void*) { calls.push_back("other"); });

    // One post should reach two of the three observers, both registered under the same name.
    center.post("TucklySettingsDidChange", &sender);
    // Delivered before post returned, with the object it was posted with.
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"first with sender", "second with sender"}));

    calls.clear();
    // Dropping the token is what unregisters an observer, so whoever needs the callbacks must keep
    // it. After this only the second observer is left for the name.
    first.reset();
    // A null sender is passed on as null, so the remaining observer records the plain "second".
    center.post("TucklySettingsDidChange", nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

TEST_F(PreferencesContract, CopiesValuesOfTheExactDomainUserAndHost) {
    Preferences& preferences = backend->preferences();
    const std::string domain = backend->preferencesDomain();
    // The values cover a number, a boolean, a string and a dictionary with a boolean nested in it,
    // so a value's kind has to survive the copy as well as its content.
    const struct {
        const char* key;
        PropertyValue value;
    } seeded[] = {
        {"TucklyContractInteger", PropertyValue(18)},
        {"TucklyContractBool", PropertyValue(true)},
        {"TucklyContractString", PropertyValue("menu")},
        {"TucklyContractDictionary",
         PropertyValue(PropertyDictionary{{"isAllowed", PropertyValue(false)}})},
    };
    // All keys are seeded before the first read, so writing one key must not disturb the others.
    for (const auto& s : seeded)
        backend->seedPreference(s.key, s.value);
    for (const auto& s : seeded) {
        EXPECT_EQ(preferences.copyValue(s.key, domain, PreferencesUser::currentUser,
                                        PreferencesHost::currentHost),
                  s.value)
            << s.key;
        // CFPreferencesCopyValue searches only the one domain it is given.
        EXPECT_EQ(preferences.copyValue(s.key, domain, PreferencesUser::currentUser,
                                        PreferencesHost::anyHost),
                  std::nullopt)
            << s.key;
        // The same key in a domain that holds nothing gives no value; it must not be found through
        // the seeded domain.
        EXPECT_EQ(preferences.copyValue(s.key, "com.quillmoor.tuckly.no-such-domain",
                                        PreferencesUser::currentUser, PreferencesHost::currentHost),
                  std::nullopt)
            << s.key;
    }
    // Removing a key must show in the very next read: the answer is none, not the 18 read earlier.
    backend->seedPreference("TucklyContractInteger", std::nullopt);
    EXPECT_EQ(preferences.copyValue("TucklyContractInteger", domain, PreferencesUser::currentUser,
                                    PreferencesHost::currentHost),
              std::nullopt);
}

TEST_F(TextMetricsContract, WidthGrowsWithTheTextAndThePointSize) {
    TextMetrics& metrics = backend->textMetrics();
    // Empty text has a width of exactly zero, while its height is left open.
    EXPECT_EQ(metrics.sizeWithSystemFont("", 11).width, 0);
    // The tests compare sizes with each other instead of with fixed numbers, so a backend may have
    // its own font metrics as long as longer text is wider and larger type is taller.
    const Size narrow = metrics.sizeWithSystemFont("i", 11);
    const Size word = metrics.sizeWithSystemFont("Hello", 11);
    const Size phrase = metrics.sizeWithSystemFont("Hello, menu bar", 11);
    const Size large = metrics.sizeWithSystemFont("Hello", 22);
    EXPECT_GT(narrow.width, 0);
    EXPECT_LT(narrow.width, word.width);
    EXPECT_LT(word.width, phrase.width);
    EXPECT_GT(word.height, 0);
    EXPECT_GT(large.height, word.height);
    // The system font scales: twice the size is about twice the width.
    EXPECT_GT(large.width, 1.8 * word.width);
    // The band of ten percent either way leaves room for spacing that changes with the point size:
    // a word 25 wide at 11 points may be 45 to 55 wide at 22.
    EXPECT_LT(large.width, 2.2 * word.width);
}

TEST_F(ImagesContract, KnowsEverySymbolTheAppDrawsAndNoInventedOne) {
    Images& images = backend->images();
    // The symbols come from the app's own catalogue, so an item added there is checked here
    // without any change to this test, and a backend that lacks its symbol fails with the symbol's
    // name.
    for (const SystemItem& item : systemItemCatalogue()) {
        // The title passed in must come back as the image's accessibility description, separate
        // from the symbol name.
        std::optional<Image> symbol = images.systemSymbol(item.symbol, item.title);
        ASSERT_TRUE(symbol.has_value()) << item.symbol;
        EXPECT_EQ(symbol->kind, Image::Kind::symbol);
        EXPECT_EQ(symbol->name, item.symbol);
        EXPECT_EQ(symbol->accessibilityDescription, item.title);
    }
    // The second row's controls each get their symbol from this system.
    const RowLayoutServices services{backend->textMetrics(), images, backend->localization()};
    // Both states are described because the row's buttons may differ between them. The second
    // rectangle ends at 876 + 24 = 900, level with the height of the first.
    for (bool allShown : {false, true}) {
        const PanelDescription row = describeRow({}, allShown, ScreenRect{0, 0, 1440, 900},
                                                 ScreenRect{1200, 876, 24, 24}, services);
        for (const PanelButton& button : row.buttons)
            EXPECT_TRUE(button.image.has_value()) << button.toolTip;
    }
    // An unknown name gives no image at all, not an empty or substitute one, so callers can tell
    // that the symbol is missing.
    EXPECT_EQ(images.systemSymbol("tuckly.no-such-symbol", "None"), std::nullopt);
    EXPECT_EQ(images.applicationIcon().kind, Image::Kind::applicationIcon);
}

}  // namespace
}  // namespace tuckly::contract
