#pragma once

// Strict reading of one JSON object from outside (a script command, a desktop file): every
// value is checked for its type and range, and keys nobody reads are an error that names them,
// so that a typo never passes silently. Errors are thrown as InputError, with the path of the
// offending value ("apps[2].items[0].width: expected a number").

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tuckly::sim {

// Answers and state keep their keys in the order they were written.
using OrderedJson = nlohmann::ordered_json;

class InputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class JsonFields {
  public:
    // where: the object's path for messages, empty for a top-level object.
    JsonFields(const nlohmann::json& object, std::string where);

    // Throws naming every key that is not among `known`, in the object's order.
    void allowOnly(const std::vector<std::string_view>& known) const;

    bool has(std::string_view key) const;
    // Present and JSON null.
    bool isNull(std::string_view key) const;

    std::string string(std::string_view key) const;
    std::optional<std::string> optionalString(std::string_view key) const;
    // A string or null; absent reads as null.
    std::optional<std::string> stringOrNull(std::string_view key) const;

    bool boolean(std::string_view key) const;
    std::optional<bool> optionalBoolean(std::string_view key) const;

    // A finite number.
    double number(std::string_view key) const;
    std::optional<double> optionalNumber(std::string_view key) const;
    // A whole number (written without a fraction) within [min, max].
    std::int64_t integer(std::string_view key, std::int64_t min, std::int64_t max) const;
    std::optional<std::int64_t> optionalInteger(std::string_view key, std::int64_t min,
                                                std::int64_t max) const;

    std::vector<std::string> stringArray(std::string_view key) const;
    std::optional<std::vector<std::string>> optionalStringArray(std::string_view key) const;

    // The value as it is (for nested objects and arrays read by the caller); throws when absent.
    const nlohmann::json& value(std::string_view key) const;
    const nlohmann::json& array(std::string_view key) const;
    JsonFields object(std::string_view key) const;

    // The path of a key of this object, for messages ("apps[2].pid").
    std::string pathOf(std::string_view key) const;
    const std::string& where() const { return where_; }
    [[noreturn]] void fail(std::string_view key, const std::string& message) const;

  private:
    const nlohmann::json* find(std::string_view key) const;

    const nlohmann::json& object_;
    std::string where_;
};

// "[2]" appended to a path: the element's path for messages.
std::string elementPath(const std::string& arrayPath, std::size_t index);

// A JSON value's type as messages name it ("a string", "null").
std::string describeType(const nlohmann::json& value);

// The JSON library's message without its "[json.exception...]" tag.
std::string jsonErrorText(const nlohmann::json::exception& error);

}  // namespace tuckly::sim
