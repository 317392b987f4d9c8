#include "sim/defaults/sim_user_defaults.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace tuckly::sim {

namespace {

std::string trimmed(const std::string& text) {
    auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), isSpace);
    auto end = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    return begin < end ? std::string(begin, end) : std::string();
}

std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::int64_t truncated(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double kMax = 9223372036854775807.0;  // rounds to 2^63
    if (value >= kMax)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -kMax)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

// The number a whole string spells (an integer or a decimal), if it spells one.
std::optional<double> numberInString(const std::string& text) {
    const std::string t = trimmed(text);
    if (t.empty())
        return std::nullopt;
    const char* begin = t.data();
    const char* end = t.data() + t.size();
    if (*begin == '+')
        ++begin;  // from_chars takes no plus sign
    std::int64_t whole = 0;
    auto [intEnd, intError] = std::from_chars(begin, end, whole);
    if (intError == std::errc() && intEnd == end)
        return static_cast<double>(whole);
    double real = 0;
    auto [realEnd, realError] = std::from_chars(begin, end, real);
    if (realError == std::errc() && realEnd == end && std::isfinite(real))
        return real;
    return std::nullopt;
}

std::optional<std::int64_t> integerInString(const std::string& text) {
    const std::string t = trimmed(text);
    const char* begin = t.data();
    const char* end = t.data() + t.size();
    if (begin != end && *begin == '+')
        ++begin;
    std::int64_t whole = 0;
    auto [intEnd, intError] = std::from_chars(begin, end, whole);
    if (begin != end && intError == std::errc() && intEnd == end)
        return whole;  // exact, also beyond what a double holds
    if (auto number = numberInString(text))
        return truncated(*number);
    return std::nullopt;
}

}  // namespace

std::int64_t integerValue(const PropertyValue& value) {
    if (auto b = value.get<bool>())
        return *b ? 1 : 0;
    if (auto i = value.get<std::int64_t>())
        return *i;
    if (auto u = value.get<std::uint64_t>())
        return static_cast<std::int64_t>(*u);  // as NSNumber's integerValue wraps it
    if (auto d = value.get<double>())
        return truncated(*d);
    if (auto s = value.get<std::string>())
        return integerInString(*s).value_or(0);
    return 0;
}

bool boolValue(const PropertyValue& value) {
    if (auto b = value.get<bool>())
        return *b;
    if (auto i = value.get<std::int64_t>())
        return *i != 0;
    if (value.is<std::uint64_t>())
        return true;  // never 0: only values of 2^63 and more are unsigned
    if (auto d = value.get<double>())
        return !std::isnan(*d) && *d != 0;
    if (auto s = value.get<std::string>()) {
        const std::string word = lowercase(trimmed(*s));
        if (word == "yes" || word == "true")
            return true;
        if (auto number = numberInString(word))
            return *number != 0;
    }
    return false;
}

std::optional<PropertyValue> SimUserDefaults::objectForKey(const std::string& key) {
    if (auto stored = domain_.value(key))
        return stored;
    std::lock_guard lock(mutex_);
    auto found = registered_.find(key);
    if (found == registered_.end())
        return std::nullopt;
    return found->second;
}

std::optional<PropertyDictionary> SimUserDefaults::dictionaryForKey(const std::string& key) {
    auto value = objectForKey(key);
    if (!value)
        return std::nullopt;
    if (auto dictionary = value->get<PropertyDictionary>())
        return *dictionary;
    return std::nullopt;
}

std::optional<std::vector<std::string>> SimUserDefaults::stringArrayForKey(const std::string& key) {
    auto value = objectForKey(key);
    if (!value)
        return std::nullopt;
    auto array = value->get<PropertyArray>();
    if (!array)
        return std::nullopt;
    std::vector<std::string> strings;
    for (const auto& element : *array) {
        auto text = element.get<std::string>();
        if (!text)
            return std::nullopt;
        strings.push_back(*text);
    }
    return strings;
}

std::int64_t SimUserDefaults::integerForKey(const std::string& key) {
    auto value = objectForKey(key);
    return value ? integerValue(*value) : 0;
}

bool SimUserDefaults::boolForKey(const std::string& key) {
    auto value = objectForKey(key);
    return value ? boolValue(*value) : false;
}

void SimUserDefaults::setObject(const PropertyValue& value, const std::string& key) {
    domain_.set(key, value);
}

void SimUserDefaults::setInteger(std::int64_t value, const std::string& key) {
    domain_.set(key, PropertyValue(value));
}

void SimUserDefaults::setBool(bool value, const std::string& key) {
    domain_.set(key, PropertyValue(value));
}

void SimUserDefaults::removeObject(const std::string& key) {
    domain_.remove(key);
}

void SimUserDefaults::registerDefaults(const PropertyDictionary& defaults) {
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : defaults)
        registered_.insert_or_assign(key, value);
}

}  // namespace tuckly::sim
