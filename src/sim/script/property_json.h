#pragma once

// Property-list values as JSON, both ways (the stored defaults in `state`, the initial
// defaults and Control Center preferences of a desktop file):
//   dictionary <-> object, array <-> array, string <-> string, boolean <-> true/false,
//   integer <-> a number written without a fraction, real <-> a number with one (5.0),
//   date <-> {"$date": "2001-01-01T00:00:00Z"} (UTC, optional fraction of a second; a date
//            more than 1900 years from 2001 is written, and may be given, as a number of
//            seconds since 2001-01-01),
//   data <-> {"$data": "<base64>"}.
// An object whose only key is "$date" or "$data" is always read as a date or data.

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/property_value.h"
#include "sim/script/json_fields.h"

namespace tuckly::sim {

OrderedJson toJson(const PropertyValue& value);
OrderedJson toJson(const PropertyDictionary& dictionary);

// What the caller cannot take of a value that has a property-list form (every value but arrays
// and dictionaries, and every dictionary key as a string), none for a value it takes.
using ValueCheck = std::function<std::optional<std::string>(const PropertyValue&)>;

// Throws InputError naming where the value is (`where` for the top) for what has no
// property-list form (null, a malformed date or base64 text, an integer beyond 64 bits),
// arrays and dictionaries nested deeper than kDeepestPropertyNesting, and what `check` refuses.
PropertyValue propertyFromJson(const nlohmann::json& value, const std::string& where,
                               const ValueCheck& check = {});
PropertyDictionary dictionaryFromJson(const nlohmann::json& object, const std::string& where,
                                      const ValueCheck& check = {});

// A date as ISO 8601 in UTC ("2026-12-16T06:37:24Z", with a fraction when it has one), none
// beyond the years ISO text covers here; and back, none for text in another form.
std::optional<std::string> isoDate(const PropertyDate& date);
std::optional<PropertyDate> parseIsoDate(const std::string& text);

std::string base64Encode(const std::vector<std::uint8_t>& bytes);
std::optional<std::vector<std::uint8_t>> base64Decode(const std::string& text);

}  // namespace tuckly::sim
