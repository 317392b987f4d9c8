#pragma once

// The printf-style specifiers of a localized text (%@, %lld, %1$@, ...), as Foundation reads
// them, so that a translation can be held to the arguments its English text is given.

#include <optional>
#include <string>
#include <vector>

namespace tuckly::testing {

struct FormatSpecifier {
    int position = 0;         // the argument it takes: 1-based, given (%2$@) or by order
    bool positional = false;  // written with n$
    std::string conversion;   // length and conversion letters: "@", "lld", "d"
    friend bool operator==(const FormatSpecifier&, const FormatSpecifier&) = default;
};

// The specifiers in order of appearance; %% is text, not a specifier.
std::vector<FormatSpecifier> formatSpecifiers(const std::string& text);

// Why the translation would not take the English text's arguments, none when it would: a
// specifier missing or added, a conversion changed, specifiers reordered without positions,
// or positional and plain specifiers mixed.
std::optional<std::string> specifierMismatch(const std::string& english,
                                             const std::string& translation);

}  // namespace tuckly::testing
