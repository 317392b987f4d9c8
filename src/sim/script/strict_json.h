#pragma once

// What the JSON library lets through but no sender means, refused: text from outside (a
// command line, a desktop file) and numbers that must stay within a range.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "sim/script/json_fields.h"

namespace tuckly::sim {

// One JSON text from outside. Throws InputError for a NUL character (the library ends the text
// there and would take what came before it), for a key repeated in one object (the library
// keeps the last) and for invalid JSON, with the library's message.
nlohmann::json parseStrictJson(const std::string& text);

// The number at `key` when present, refused unless within [min, max] of `unit` ("seconds").
std::optional<double> optionalNumberWithin(const JsonFields& fields, std::string_view key,
                                           double min, double max, const std::string& unit);

}  // namespace tuckly::sim
