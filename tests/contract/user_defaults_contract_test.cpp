// UserDefaults as NSUserDefaults behaves: the typed reads coerce as Apple documents them
// (integerForKey:, boolForKey:, dictionaryForKey:, stringArrayForKey:), values come back as they
// were stored, and registered defaults sit under the stored values for this process only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "contract_fixture.h"

namespace tuckly::contract {
namespace {

using UserDefaultsContract = ContractTest;

TEST_F(UserDefaultsContract, TypedReadsCoerceStoredValues) {
    struct Case {
        const char* name;
        PropertyValue stored;
        std::int64_t integer;
        std::optional<bool> boolean;  // none where Apple documents no answer
    };
    // The two typed reads parse a string separately: "YES" is 0 as an integer yet true as a
    // boolean. A real loses its fraction, so 2.67 reads as 2, and 2 to the power 40 must come back
    // whole, where a 32-bit conversion would give 0. Collections and data read as 0 and false
    // instead of failing.
    const Case cases[] = {
        {"integer", PropertyValue(42), 42, true},
        {"zero", PropertyValue(0), 0, false},
        {"negative integer", PropertyValue(-7), -7, true},
        {"integer beyond 32 bits", PropertyValue(std::int64_t{1} << 40), std::int64_t{1} << 40,
         true},
        {"real", PropertyValue(2.67), 2, true},
        {"real one", PropertyValue(1.0), 1, true},
        {"bool true", PropertyValue(true), 1, true},
        {"bool false", PropertyValue(false), 0, false},
        {"numeric string", PropertyValue("123"), 123, std::nullopt},
        {"string 1", PropertyValue("1"), 1, true},
        {"string YES", PropertyValue("YES"), 0, true},
        {"string true", PropertyValue("true"), 0, true},
        {"string NO", PropertyValue("NO"), 0, false},
        {"non-numeric string", PropertyValue("twelve"), 0, false},
        {"empty string", PropertyValue(""), 0, false},
        {"array", PropertyValue(PropertyArray{PropertyValue(5)}), 0, false},
        {"dictionary", PropertyValue(PropertyDictionary{{"a", PropertyValue(5)}}), 0, false},
        {"data", PropertyValue(PropertyData{{1, 2}}), 0, false},
    };
    UserDefaults& defaults = backend->userDefaults();
    // Every case writes to the same key, so each write must also fully replace a value of another
    // kind left by the case before.
    for (const Case& c : cases) {
        defaults.setObject(c.stored, "value");
        EXPECT_EQ(defaults.integerForKey("value"), c.integer) << c.name;
        // Where no boolean is listed, as for "123", the read is not checked and backends may
        // differ.
        if (c.boolean) {
            EXPECT_EQ(defaults.boolForKey("value"), *c.boolean) << c.name;
        }
    }
    // An absent key reads as 0 and false, just like a stored 0 or false. Only objectForKey tells
    // the two apart, by answering none.
    defaults.removeObject("value");
    EXPECT_EQ(defaults.integerForKey("value"), 0);
    EXPECT_FALSE(defaults.boolForKey("value"));
    EXPECT_EQ(defaults.objectForKey("value"), std::nullopt);
}

TEST_F(UserDefaultsContract, CollectionReadsAnswerOnlyForTheirKind) {
    const PropertyDictionary modes = {{"com.maker.alpha", PropertyValue("always")},
                                      {"system-item:wifi", PropertyValue("toggled")}};
    const std::vector<std::string> strings = {"com.maker.alpha", "com.maker.beta"};
    struct Case {
        const char* name;
        std::optional<PropertyValue> stored;
        std::optional<PropertyDictionary> dictionary;
        std::optional<std::vector<std::string>> stringArray;
    };
    // None and empty are different answers here: an empty dictionary reads back as an empty
    // dictionary, while an absent key or another kind gives none. One integer among strings makes
    // the whole string array read answer none; the strings are not picked out.
    const Case cases[] = {
        {"absent", std::nullopt, std::nullopt, std::nullopt},
        {"dictionary", PropertyValue(modes), modes, std::nullopt},
        {"empty dictionary", PropertyValue(PropertyDictionary{}), PropertyDictionary{},
         std::nullopt},
        {"array of strings",
         PropertyValue(
             PropertyArray{PropertyValue("com.maker.alpha"), PropertyValue("com.maker.beta")}),
         std::nullopt, strings},
        {"empty array", PropertyValue(PropertyArray{}), std::nullopt, std::vector<std::string>{}},
        {"mixed array",
         PropertyValue(PropertyArray{PropertyValue("com.maker.alpha"), PropertyValue(1)}),
         std::nullopt, std::nullopt},
        {"string", PropertyValue("com.maker.alpha"), std::nullopt, std::nullopt},
        {"integer", PropertyValue(3), std::nullopt, std::nullopt},
    };
    UserDefaults& defaults = backend->userDefaults();
    for (const Case& c : cases) {
        // The absent case has to remove the key, because setObject always stores something and an
        // earlier value would otherwise remain.
        if (c.stored)
            defaults.setObject(*c.stored, "collection");
        else
            defaults.removeObject("collection");
        // Both reads are made for every case, so a dictionary must also be refused as a string
        // array and the other way round.
        EXPECT_EQ(defaults.dictionaryForKey("collection"), c.dictionary) << c.name;
        EXPECT_EQ(defaults.stringArrayForKey("collection"), c.stringArray) << c.name;
    }
}

TEST_F(UserDefaultsContract, StoredValuesComeBackAsTheyWereWritten) {
    // Each entry guards against a different loss: text outside ASCII, an integer too large for 32
    // bits, a zero byte inside data, and a boolean that must not turn into the integer 1. 0.25 has
    // an exact binary form, so comparing it for equality is sound. The nested values check that
    // the inner kinds, and an empty list, survive too.
    const PropertyValue values[] = {
        PropertyValue("R\xC3\xA9glages\xE2\x80\xA6"),
        PropertyValue(std::int64_t{-(std::int64_t{1} << 40)}),
        PropertyValue(0.25),
        PropertyValue(true),
        PropertyValue(PropertyData{{0, 255, 7}}),
        PropertyValue(PropertyDate{700000000.0}),
        PropertyValue(PropertyArray{PropertyValue("a"), PropertyValue(1), PropertyValue(false)}),
        PropertyValue(PropertyDictionary{
            {"nested", PropertyValue(PropertyDictionary{{"n", PropertyValue(2)}})},
            {"list", PropertyValue(PropertyArray{})}}),
    };
    UserDefaults& defaults = backend->userDefaults();
    for (const PropertyValue& value : values) {
        defaults.setObject(value, "stored");
        EXPECT_EQ(defaults.objectForKey("stored"), value);
    }
    // The typed writers must store the same kind of value that setObject would, so that an untyped
    // read finds the integer 120 and not its text. The spaces and the dot belong to the key, which
    // is taken whole and not as a path.
    defaults.setInteger(120, "NSStatusItem Preferred Position Tuckly.toggle");
    EXPECT_EQ(defaults.objectForKey("NSStatusItem Preferred Position Tuckly.toggle"),
              PropertyValue(120));
    defaults.setBool(true, "didShowWelcome");
    EXPECT_EQ(defaults.objectForKey("didShowWelcome"), PropertyValue(true));
}

TEST_F(UserDefaultsContract, RegisteredDefaultsSitUnderStoredValues) {
    UserDefaults& defaults = backend->userDefaults();
    // Nothing has been stored in this fresh domain yet, so the three reads that follow can only be
    // answered from the registered layer, the untyped one included.
    defaults.registerDefaults(
        {{"autoHideSeconds", PropertyValue(10)}, {"hideOnLaunch", PropertyValue(true)}});
    EXPECT_EQ(defaults.integerForKey("autoHideSeconds"), 10);
    EXPECT_TRUE(defaults.boolForKey("hideOnLaunch"));
    EXPECT_EQ(defaults.objectForKey("autoHideSeconds"), PropertyValue(10));

    defaults.setInteger(3, "autoHideSeconds");
    // A stored false must win over the registered true. An implementation that took false or 0 for
    // "not set" would fall through to the registered value and fail here.
    defaults.setBool(false, "hideOnLaunch");
    EXPECT_EQ(defaults.integerForKey("autoHideSeconds"), 3);
    EXPECT_FALSE(defaults.boolForKey("hideOnLaunch"));

    // Removing the stored value uncovers the registered one again.
    defaults.removeObject("autoHideSeconds");
    EXPECT_EQ(defaults.integerForKey("autoHideSeconds"), 10);
    // Registering again replaces the registered value, never the stored one.
    defaults.registerDefaults(
        {{"autoHideSeconds", PropertyValue(20)}, {"hideOnLaunch", PropertyValue(true)}});
    EXPECT_EQ(defaults.integerForKey("autoHideSeconds"), 20);
    EXPECT_FALSE(defaults.boolForKey("hideOnLaunch"));
}

TEST_F(UserDefaultsContract, TheNextLaunchFindsStoredValuesButNoRegisteredOnes) {
    UserDefaults& defaults = backend->userDefaults();
    defaults.registerDefaults({{"autoHideSeconds", PropertyValue(10)}});
    defaults.setBool(true, "didShowWelcome");
    // Asked for after both calls above, so the stored flag is already in the domain when the
    // second instance reads it, and the registered 10 has had its chance to leak into it.
    std::unique_ptr<UserDefaults> relaunched = backend->relaunchedUserDefaults();
    // Null is a permitted answer from the factory, so the test is skipped rather than failed for
    // such a backend.
    if (!relaunched)
        GTEST_SKIP() << "this backend cannot start another process";
    EXPECT_TRUE(relaunched->boolForKey("didShowWelcome"));
    // The untyped read shows that the key is truly absent; the 0 on the next line is then the
    // usual answer for a missing integer. This is why registering has to be repeated at every
    // launch.
    EXPECT_EQ(relaunched->objectForKey("autoHideSeconds"), std::nullopt);
    EXPECT_EQ(relaunched->integerForKey("autoHideSeconds"), 0);
}

}  // namespace
}  // namespace tuckly::contract
