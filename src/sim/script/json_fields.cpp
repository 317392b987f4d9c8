#include "sim/script/json_fields.h"

#include <cmath>

namespace tuckly::sim {

using nlohmann::json;

std::string elementPath(const std::string& arrayPath, std::size_t index) {
    return arrayPath + "[" + std::to_string(index) + "]";
}

std::string describeType(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

namespace {

// Whatever reads a text as C text (a path, a picture's words) would stop at a NUL in it.
std::string textWithoutNul(const JsonFields& fields, std::string_view key, const json& text) {
    std::string value = text.get<std::string>();
    if (value.find('\0') != std::string::npos)
        fields.fail(key, "a NUL character (\\u0000) in the text");
    return value;
}

}  // namespace

std::string jsonErrorText(const json::exception& error) {
    std::string text = error.what();
    if (!text.empty() && text.front() == '[') {
        const auto tagEnd = text.find("] ");
        if (tagEnd != std::string::npos)
            text.erase(0, tagEnd + 2);
    }
    return text;
}

JsonFields::JsonFields(const json& object, std::string where)
    : object_(object), where_(std::move(where)) {
    if (!object_.is_object())
        throw InputError((where_.empty() ? std::string() : where_ + ": ") +
                         "expected an object, found " + describeType(object_));
}

void JsonFields::allowOnly(const std::vector<std::string_view>& known) const {
    std::string unknown;
    for (const auto& [key, ignored] : object_.items()) {
        bool isKnown = false;
        for (std::string_view name : known)
            isKnown = isKnown || key == name;
        if (!isKnown)
            unknown += (unknown.empty() ? "\"" : ", \"") + key + "\"";
    }
    if (unknown.empty())
        return;
    std::string expected;
    for (std::string_view name : known)
        expected += (expected.empty() ? "" : ", ") + std::string(name);
    throw InputError((where_.empty() ? std::string() : where_ + ": ") + "unknown key" +
                     (unknown.find(',') == std::string::npos ? " " : "s ") + unknown +
                     " (known: " + (expected.empty() ? "none" : expected) + ")");
}

const json* JsonFields::find(std::string_view key) const {
    auto found = object_.find(key);
    return found == object_.end() ? nullptr : &*found;
}

std::string JsonFields::pathOf(std::string_view key) const {
    return where_.empty() ? std::string(key) : where_ + "." + std::string(key);
}

void JsonFields::fail(std::string_view key, const std::string& message) const {
    throw InputError(pathOf(key) + ": " + message);
}

bool JsonFields::has(std::string_view key) const {
    return find(key) != nullptr;
}

bool JsonFields::isNull(std::string_view key) const {
    const json* found = find(key);
    return found && found->is_null();
}

const json& JsonFields::value(std::string_view key) const {
    const json* found = find(key);
    if (!found)
        fail(key, "missing");
    return *found;
}

std::string JsonFields::string(std::string_view key) const {
    const json& found = value(key);
    if (!found.is_string())
        fail(key, "expected a string, found " + describeType(found));
    return textWithoutNul(*this, key, found);
}

std::optional<std::string> JsonFields::optionalString(std::string_view key) const {
    if (!has(key))
        return std::nullopt;
    return string(key);
}

std::optional<std::string> JsonFields::stringOrNull(std::string_view key) const {
    const json* found = find(key);
    if (!found || found->is_null())
        return std::nullopt;
    if (!found->is_string())
        fail(key, "expected a string or null, found " + describeType(*found));
    return textWithoutNul(*this, key, *found);
}

bool JsonFields::boolean(std::string_view key) const {
    const json& found = value(key);
    if (!found.is_boolean())
        fail(key, "expected true or false, found " + describeType(found));
    return found.get<bool>();
}

std::optional<bool> JsonFields::optionalBoolean(std::string_view key) const {
    if (!has(key))
        return std::nullopt;
    return boolean(key);
}

double JsonFields::number(std::string_view key) const {
    const json& found = value(key);
    if (!found.is_number())
        fail(key, "expected a number, found " + describeType(found));
    const double number = found.get<double>();
    if (!std::isfinite(number))
        fail(key, "expected a finite number");
    return number;
}

std::optional<double> JsonFields::optionalNumber(std::string_view key) const {
    if (!has(key))
        return std::nullopt;
    return number(key);
}

std::int64_t JsonFields::integer(std::string_view key, std::int64_t min, std::int64_t max) const {
    const json& found = value(key);
    const std::string range = " from " + std::to_string(min) + " to " + std::to_string(max);
    if (found.is_number_unsigned()) {
        const auto unsignedValue = found.get<std::uint64_t>();
        if (max < 0 || unsignedValue > static_cast<std::uint64_t>(max) ||
            static_cast<std::int64_t>(unsignedValue) < min)
            fail(key, "expected a whole number" + range);
        return static_cast<std::int64_t>(unsignedValue);
    }
    if (!found.is_number_integer())
        fail(key, "expected a whole number" + range + ", found " +
                      (found.is_number() ? "a fraction" : describeType(found)));
    const auto integer = found.get<std::int64_t>();
    if (integer < min || integer > max)
        fail(key, "expected a whole number" + range);
    return integer;
}

std::optional<std::int64_t> JsonFields::optionalInteger(std::string_view key, std::int64_t min,
                                                        std::int64_t max) const {
    if (!has(key))
        return std::nullopt;
    return integer(key, min, max);
}

const json& JsonFields::array(std::string_view key) const {
    const json& found = value(key);
    if (!found.is_array())
        fail(key, "expected an array, found " + describeType(found));
    return found;
}

std::vector<std::string> JsonFields::stringArray(std::string_view key) const {
    const json& found = array(key);
    std::vector<std::string> strings;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (!found[i].is_string())
            throw InputError(elementPath(pathOf(key), i) + ": expected a string, found " +
                             describeType(found[i]));
        strings.push_back(textWithoutNul(*this, key, found[i]));
    }
    return strings;
}

std::optional<std::vector<std::string>> JsonFields::optionalStringArray(
    std::string_view key) const {
    if (!has(key))
        return std::nullopt;
    return stringArray(key);
}

JsonFields JsonFields::object(std::string_view key) const {
    return JsonFields(value(key), pathOf(key));
}

}  // namespace tuckly::sim
