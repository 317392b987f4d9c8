#include "sim/script/strict_json.h"

#include <set>
#include <sstream>
#include <vector>

namespace tuckly::sim {

using nlohmann::json;

json parseStrictJson(const std::string& text) {
    // The parser takes a NUL for the end of the text and would run what comes before it.
    if (const auto nul = text.find('\0'); nul != std::string::npos)
        throw InputError("a NUL character at byte " + std::to_string(nul));
    // One set of keys for each object being read, innermost last.
    std::vector<std::set<std::string>> keysSeen;
    const json::parser_callback_t refuseRepeatedKeys = [&keysSeen](int, json::parse_event_t event,
                                                                   json& parsed) {
        if (event == json::parse_event_t::object_start) {
            keysSeen.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            keysSeen.pop_back();
        } else if (event == json::parse_event_t::key &&
                   !keysSeen.back().insert(parsed.get<std::string>()).second) {
            throw InputError("the key \"" + parsed.get<std::string>() + "\" is given twice");
        }
        return true;
    };
    try {
        return json::parse(text, refuseRepeatedKeys);
    } catch (const json::exception& parseError) {
        throw InputError(jsonErrorText(parseError));
    }
}

std::optional<double> optionalNumberWithin(const JsonFields& fields, std::string_view key,
                                           double min, double max, const std::string& unit) {
    const std::optional<double> found = fields.optionalNumber(key);
    if (found && (*found < min || *found > max)) {
        std::ostringstream message;
        message << "expected a number of " << unit << " from " << min << " to " << max;
        fields.fail(key, message.str());
    }
    return found;
}

}  // namespace tuckly::sim
