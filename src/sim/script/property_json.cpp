/*
 * Turns property-list values into JSON and back. Dates and raw data have no JSON type of their
 * own, so they travel as one-key objects, "$date" and "$data". Writing recurses through the two
 * toJson overloads. Reading recurses between propertyAt and dictionaryAt, which pass down a
 * ValuePath that carries the place, the nesting depth and the caller's check. Input that cannot be
 * read ends in an InputError naming that place, so a caller gets a complete value or none.
 */
#include "sim/script/property_json.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "sim/defaults/plist_shape.h"
#include "sim/script/json_fields.h"

namespace tuckly::sim {

using nlohmann::json;

namespace {

constexpr const char* kDateKey = "$date";
constexpr const char* kDataKey = "$data";
constexpr const char* kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Property lists count dates from 2001-01-01 00:00:00 UTC.
constexpr std::chrono::sys_days kReferenceDay{std::chrono::year{2001} / 1 / 1};
// About 1900 years either way of 2001: the range written as ISO text.
constexpr double kLargestIsoDate = 6.0e10;

// The position of a character in kBase64Alphabet, so 'a' gives 26 and '0' gives 52. Everything
// else gives -1, '=' included, which is why the decoder has to handle padding before it calls
// this.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// The size test matters: an object with another key beside "$date" or "$data" is read as an
// ordinary dictionary.
bool isSpecialObject(const json& value, const char* key) {
    return value.is_object() && value.size() == 1 && value.contains(key);
}

}  // namespace

std::string base64Encode(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    // Rounds up to whole groups of four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        // Bytes missing from the last group stay zero bits. A group of n bytes yields n + 1
        // characters and then '=': the single byte 0x4D makes 0x4D0000, whose top sixes are 19 and
        // 16, so the text is "TQ==".
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (count > 1)
            group |= std::uint32_t{bytes[i + 1]} << 8;
        if (count > 2)
            group |= bytes[i + 2];
        for (std::size_t k = 0; k < 4; ++k)
            text += k <= count ? kBase64Alphabet[(group >> (18 - 6 * k)) & 0x3f] : '=';
    }
    return text;
}

// Strict decoding: a length that is no multiple of four, a character outside the alphabet (spaces
// and line breaks too) or misplaced padding gives nullopt. Empty text is valid and gives no bytes.
std::optional<std::vector<std::uint8_t>> base64Decode(const std::string& text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::size_t padding = 0;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding counts only in the last two places of the last group, where it shifts in
            // zero bits to keep the group 24 bits wide. A '=' anywhere else falls through to
            // base64Value and is refused.
            if (c == '=' && last && k >= 2) {
                ++padding;
                group <<= 6;
                continue;
            }
            const int value = base64Value(c);
            // The padding test refuses a character that follows a '=', as in "TQ=A".
            if (value < 0 || padding > 0)
                return std::nullopt;
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        // Each cast keeps the low eight bits of the shifted group. One '=' drops the third byte
        // and two drop the second as well, so "TQ==" gives back the single byte 0x4D.
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2)
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        if (padding < 1)
            bytes.push_back(static_cast<std::uint8_t>(group));
    }
    return bytes;
}

std::optional<std::string> isoDate(const PropertyDate& date) {
    using namespace std::chrono;
    // Written as a negated "less than" so that NaN, which fails every comparison, is refused too.
    // The bound also keeps the cast to whole seconds in range and the year within four digits.
    if (!(std::abs(date.sinceReferenceDate) < kLargestIsoDate))
        return std::nullopt;
    // Floor, not truncation, keeps the fraction from being negative before 2001: -0.5 becomes -1
    // and 0.5, written as 2000-12-31T23:59:59.5Z.
    const double wholeSeconds = std::floor(date.sinceReferenceDate);
    const double fraction = date.sinceReferenceDate - wholeSeconds;
    const sys_seconds time =
        sys_seconds{kReferenceDay} + seconds{static_cast<long long>(wholeSeconds)};
    const sys_days day = floor<days>(time);
    const year_month_day ymd{day};
    const hh_mm_ss clock{time - day};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    std::string result = text;
    if (fraction > 0) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.6f", fraction);
        std::string decimals = digits + 1;  // ".xxxxxx"
        // Trailing zeros go, but one digit is kept: 0.25 is printed as "0.250000" and ends as
        // ".25". A fraction too small for six decimals shrinks to ".0" and is left out below.
        while (decimals.size() > 2 && decimals.back() == '0')
            decimals.pop_back();
        if (decimals != ".0" && decimals != ".")
            result += decimals;
    }
    return result + "Z";
}

std::optional<PropertyDate> parseIsoDate(const std::string& text) {
    using namespace std::chrono;
    int y = 0;
    unsigned mo = 0;
    unsigned d = 0;
    int h = 0;
    int mi = 0;
    int s = 0;
    int consumed = 0;
    // The widths in the format are upper limits, so sscanf alone would take "2001-1-1T0:0:0".
    // Requiring 19 consumed characters refuses such short forms, and also makes the substr(19)
    // below valid.
    if (std::sscanf(text.c_str(), "%4d-%2u-%2uT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s,
                    &consumed) != 6 ||
        consumed != 19)
        return std::nullopt;
    double fraction = 0;
    std::string rest = text.substr(19);
    if (!rest.empty() && rest.front() == '.') {
        std::size_t digits = 1;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
            ++digits;
        // A point must be followed by at least one digit.
        if (digits == 1)
            return std::nullopt;
        std::string decimal = "0";  // appended: see the -Wrestrict note in defaults_domain.cpp
        decimal += rest.substr(0, digits);
        fraction = std::stod(decimal);
        rest = rest.substr(digits);
    }
    // UTC is the one zone accepted: an offset such as "+02:00", a lower-case "z" or any text after
    // the "Z" is refused.
    if (rest != "Z")
        return std::nullopt;
    const year_month_day ymd{year{y}, month{mo}, day{d}};
    // ok() refuses days the calendar lacks, such as February 30. The negative tests are needed
    // because the signed fields can read "-1" within their two characters. A second of 60 is
    // refused.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0)
        return std::nullopt;
    const sys_seconds time = sys_days{ymd} + hours{h} + minutes{mi} + seconds{s};
    // Whole seconds, negative before 2001. The fraction is added on top: "2001-01-02T00:00:00.5Z"
    // gives 86400.5.
    const auto sinceReference = (time - sys_seconds{kReferenceDay}).count();
    return PropertyDate{static_cast<double>(sinceReference) + fraction};
}

OrderedJson toJson(const PropertyValue& value) {
    return std::visit(
        [](const auto& v) -> OrderedJson {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, PropertyData>)
                return OrderedJson{{kDataKey, base64Encode(v.bytes)}};
            else if constexpr (std::is_same_v<T, PropertyDate>) {
                // A date outside the ISO range is written as its number of seconds instead, a form
                // propertyAt also reads under "$date".
                if (auto text = isoDate(v))
                    return OrderedJson{{kDateKey, *text}};
                return OrderedJson{{kDateKey, v.sinceReferenceDate}};
            } else if constexpr (std::is_same_v<T, PropertyArray>) {
                OrderedJson array = OrderedJson::array();
                for (const auto& element : v)
                    array.push_back(toJson(element));
                return array;
            } else if constexpr (std::is_same_v<T, PropertyDictionary>)
                return toJson(v);
            else
                return OrderedJson(v);
        },
        value.storage());
}

OrderedJson toJson(const PropertyDictionary& dictionary) {
    OrderedJson object = OrderedJson::object();
    // The ordered object looks for a key among all before adding it: quadratic in the keys. A
    // dictionary's keys are unique already, so each is appended to the object's list as it is.
    auto& members = object.get_ref<OrderedJson::object_t&>();
    using Members = OrderedJson::object_t::Container;
    static_cast<Members&>(members).reserve(dictionary.size());
    for (const auto& [key, value] : dictionary)
        static_cast<Members&>(members).emplace_back(key, toJson(value));
    return object;
}

namespace {

// Where a value sits: a chain through its parents on the stack, made into text
// ("defaults.a[1]") only for a message, so that reading a deep value costs no more than its size.
struct ValuePath {
    // Points into a caller's stack frame. A child path is valid only during the recursive call it
    // is made for, so it must not be stored.
    const ValuePath* parent = nullptr;
    // A view, not a copy: the key or the root text it refers to has to outlive the path.
    std::string_view step;  // the root's own text, or a key
    // Set for array elements only, and decides whether text() writes "[1]" or a key.
    std::optional<std::size_t> index;
    std::size_t depth = 1;  // the containers down to this value, itself included
    // Null or an empty function both mean that nothing is checked. Children inherit the pointer,
    // so one check serves the whole tree.
    const ValueCheck* check = nullptr;

    ValuePath key(std::string_view name) const {
        return {this, name, std::nullopt, depth + 1, check};
    }
    ValuePath element(std::size_t i) const { return {this, {}, i, depth + 1, check}; }

    // The value, once the caller's check has passed it.
    PropertyValue checked(PropertyValue value) const {
        if (check && *check) {
            if (auto problem = (*check)(value))
                throw InputError(text() + ": " + *problem);
        }
        return value;
    }

    std::string text() const {
        // The links lead from the value up to the root, so they are gathered first and then
        // written in reverse. A root "defaults", the key "a" and the element 1 give
        // "defaults.a[1]".
        std::vector<const ValuePath*> chain;
        for (const ValuePath* at = this; at; at = at->parent)
            chain.push_back(at);
        std::string text;
        for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
            if ((*at)->index)
                text = elementPath(text, *(*at)->index);
            else
                text.append((*at)->parent ? "." : "").append((*at)->step);
        }
        return text;
    }
};

PropertyDictionary dictionaryAt(const json& object, const ValuePath& path);

void checkDepth(const ValuePath& path) {
    // Called for arrays and dictionaries before their children are read, which bounds the
    // recursion. Scalars are not counted, so a container at the deepest allowed level may still
    // hold them.
    if (path.depth > kDeepestPropertyNesting)
        throw InputError(path.text() + ": nested deeper than " +
                         std::to_string(kDeepestPropertyNesting) + " levels");
}

// A boolean, number or string.
PropertyValue scalarAt(const json& value, const ValuePath& path) {
    switch (value.type()) {
        case json::value_t::boolean:
            return PropertyValue(value.get<bool>());
        case json::value_t::number_integer:
            return PropertyValue(value.get<std::int64_t>());
        // The JSON library parses non-negative whole numbers as unsigned. Keeping that type
        // preserves values above the largest signed 64-bit integer.
        case json::value_t::number_unsigned:
            return PropertyValue(value.get<std::uint64_t>());
        case json::value_t::number_float: {
            const double real = value.get<double>();
            if (!std::isfinite(real))
                throw InputError(path.text() + ": expected a finite number");
            return PropertyValue(real);
        }
        // propertyAt sends only booleans, numbers and strings here, so what remains is a string.
        default:
            return PropertyValue(value.get<std::string>());
    }
}

PropertyValue propertyAt(const json& value, const ValuePath& path) {
    switch (value.type()) {
        case json::value_t::boolean:
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
        case json::value_t::string:
            // The caller's check sees scalars, dates and data. An array or dictionary is not
            // passed to it as a whole, only through its contents and keys.
            return path.checked(scalarAt(value, path));
        case json::value_t::array: {
            checkDepth(path);
            PropertyArray array;
            for (std::size_t i = 0; i < value.size(); ++i)
                array.push_back(propertyAt(value[i], path.element(i)));
            return PropertyValue(std::move(array));
        }
        case json::value_t::object:
            // The two special forms are recognised before the object is taken as a dictionary, so
            // they count as plain values and add no nesting level.
            if (isSpecialObject(value, kDateKey)) {
                const json& date = value.at(kDateKey);
                // A number is taken as seconds from the reference day, with no limit on its size
                // beyond being finite.
                if (date.is_number() && std::isfinite(date.get<double>()))
                    return path.checked(PropertyValue(PropertyDate{date.get<double>()}));
                auto parsed =
                    date.is_string() ? parseIsoDate(date.get<std::string>()) : std::nullopt;
                if (!parsed)
                    throw InputError(path.text() +
                                     ": a date is written {\"$date\": \"2001-01-01T00:00:00Z\"}");
                return path.checked(PropertyValue(*parsed));
            }
            if (isSpecialObject(value, kDataKey)) {
                const json& text = value.at(kDataKey);
                auto bytes =
                    text.is_string() ? base64Decode(text.get<std::string>()) : std::nullopt;
                if (!bytes)
                    throw InputError(path.text() + ": data is written {\"$data\": \"<base64>\"}");
                return path.checked(PropertyValue(PropertyData{std::move(*bytes)}));
            }
            return PropertyValue(dictionaryAt(value, path));
        // JSON null ends up here: it is refused, not dropped or turned into an empty value.
        default:
            throw InputError(path.text() + ": " + describeType(value) +
                             " has no property-list form");
    }
}

PropertyDictionary dictionaryAt(const json& object, const ValuePath& path) {
    // propertyAt has made sure of this already. The test serves dictionaryFromJson, which passes
    // the caller's value straight in.
    if (!object.is_object())
        throw InputError(path.text() + ": expected an object, found " + describeType(object));
    checkDepth(path);
    PropertyDictionary dictionary;
    for (const auto& [key, value] : object.items()) {
        // Said of the dictionary: a key the file cannot hold has no place in a path either.
        if (path.check && *path.check) {
            if (auto problem = (*path.check)(PropertyValue(key)))
                throw InputError(path.text() + ": a key with " + *problem);
        }
        dictionary.emplace(key, propertyAt(value, path.key(key)));
    }
    return dictionary;
}

}  // namespace

PropertyValue propertyFromJson(const json& value, const std::string& where,
                               const ValueCheck& check) {
    // The root counts as level 1. The path only refers to where and check, which is enough because
    // it is gone before this call returns.
    return propertyAt(value, ValuePath{nullptr, where, std::nullopt, 1, &check});
}

PropertyDictionary dictionaryFromJson(const json& object, const std::string& where,
                                      const ValueCheck& check) {
    // Skips the test for special forms: a root of {"$date": "x"} is read here as a dictionary with
    // the key "$date", while propertyFromJson would treat it as a date.
    return dictionaryAt(object, ValuePath{nullptr, where, std::nullopt, 1, &check});
}

}  // namespace tuckly::sim
