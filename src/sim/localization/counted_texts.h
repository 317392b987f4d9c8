#pragma once

// The counted texts of a Localizable.stringsdict: for each key, a format whose %#@name@
// variables stand for a count written in the form the language uses for it (one, other, ...).

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tuckly::sim {

struct PluralVariable {
    std::string valueType;                     // the count's format letters, e.g. "lld"
    std::map<std::string, std::string> forms;  // plural category ("one", "other") -> text
};

struct CountedText {
    std::string format;  // NSStringLocalizedFormatKey, e.g. "%#@seconds@"
    std::map<std::string, PluralVariable> variables;
};

using CountedTexts = std::map<std::string, CountedText>;

// The table, or why the bytes are not one (not a property list, an entry without its format,
// a variable that is not a plural rule or has no "other" form, a variable the format names
// but the entry lacks).
std::variant<CountedTexts, std::string> readCountedTexts(std::string_view bytes);

// The plural category of a whole number in a language (a bundle's .lproj name): "one" or
// "other" for the languages Tuckly is translated into; other languages use English's rule.
std::string pluralCategory(const std::string& language, long long count);

// The counted text for a count: each variable replaced by its form for the count's category
// (the "other" form when the language's category has none), then the count written in.
std::string formatCountedText(const CountedText& text, const std::string& language,
                              long long count);

}  // namespace tuckly::sim
