// Property-list values as the script mode writes and reads them.

#include <gtest/gtest.h>

#include "sim/script/property_json.h"

namespace tuckly::sim {
namespace {

using nlohmann::json;

TEST(ScriptPropertyJsonTest, EveryKindOfValueSurvivesTheWayThroughText) {
    const PropertyDictionary domain{
        {"integer", PropertyValue(-42)},
        {"big", PropertyValue(std::int64_t{1} << 60)},
        {"real", PropertyValue(5.0)},
        {"fraction", PropertyValue(0.25)},
        {"flag", PropertyValue(true)},
        {"text", PropertyValue("Hide items · ⌥")},
        {"list", PropertyValue(PropertyArray{PropertyValue(1), PropertyValue("two")})},
        {"table",
         PropertyValue(PropertyDictionary{{"com.example.alpha", PropertyValue("always")}})},
        {"date", PropertyValue(PropertyDate{736672089.5})},
        {"old date", PropertyValue(PropertyDate{-9.9e10})},
        {"data", PropertyValue(PropertyData{{0, 255, 16, 7}})},
        {"empty data", PropertyValue(PropertyData{})},
    };
    const std::string text = toJson(domain).dump();
    EXPECT_EQ(dictionaryFromJson(json::parse(text), "defaults"), domain);

    const json written = json::parse(text);
    EXPECT_EQ(written.at("real").dump(), "5.0") << "a real stays a real";
    EXPECT_EQ(written.at("integer").dump(), "-42");
    EXPECT_EQ(written.at("date"), json::parse(R"({"$date":"2024-05-06T07:08:09.5Z"})"));
    EXPECT_EQ(written.at("old date"), json::parse(R"({"$date":-9.9e10})"))
        << "beyond the ISO range: seconds since 2001";
    EXPECT_EQ(written.at("data"), json::parse(R"({"$data":"AP8QBw=="})"));
}

TEST(ScriptPropertyJsonTest, DatesAreIsoTextInUtc) {
    struct Case {
        const char* text;
        double seconds;
    };
    const Case cases[] = {
        {"2001-01-01T00:00:00Z", 0},
        {"2000-12-31T23:59:59Z", -1},
        {"2024-02-29T12:00:00Z", 730900800},
        {"2001-01-01T00:00:00.125Z", 0.125},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseIsoDate(c.text), PropertyDate{c.seconds}) << c.text;
        EXPECT_EQ(isoDate(PropertyDate{c.seconds}), c.text);
    }
    for (const char* malformed :
         {"2023-02-29T00:00:00Z", "2024-01-01 00:00:00Z", "2024-01-01T00:00:00",
          "2024-01-01T24:00:00Z", "2024-01-01T00:00:00.Z", "2024-01-01T00:00:00Zjunk"})
        EXPECT_EQ(parseIsoDate(malformed), std::nullopt) << malformed;
}

TEST(ScriptPropertyJsonTest, Base64FollowsTheStandardAlphabetAndPadding) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}};
    for (const auto& [plain, encoded] : cases) {
        const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(base64Encode(bytes), encoded);
        EXPECT_EQ(base64Decode(encoded), bytes) << encoded;
    }
    for (const char* malformed : {"Zg=", "Z===", "Zg==Zg==", "Zm9*", "=Zm9"})
        EXPECT_EQ(base64Decode(malformed), std::nullopt) << malformed;
}

}  // namespace
}  // namespace tuckly::sim
