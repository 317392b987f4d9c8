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
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/property_value.h"
#include "sim/script/json_fields.h"

namespace tuckly::sim {

OrderedJson toJson(const PropertyValue& value);
OrderedJson toJson(const PropertyDictionary& dictionary);

// Throws InputError naming `where` for what has no property-list form (null, a malformed date
// or base64 text, an integer beyond 64 bits).
PropertyValue propertyFromJson(const nlohmann::json& value, const std::string& where);
PropertyDictionary dictionaryFromJson(const nlohmann::json& object, const std::string& where);

// A date as ISO 8601 in UTC ("2026-12-16T06:37:24Z", with a fraction when it has one), none
// beyond the years ISO text covers here; and back, none for text in another form.
std::optional<std::string> isoDate(const PropertyDate& date);
std::optional<PropertyDate> parseIsoDate(const std::string& text);

std::string base64Encode(const std::vector<std::uint8_t>& bytes);
std::optional<std::vector<std::uint8_t>> base64Decode(const std::string& text);

}  // namespace tuckly::sim
