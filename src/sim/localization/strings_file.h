#pragma once

// A reader for the .strings tables of the Mac bundle (the old-style property-list form that
// NSBundle reads): `"key" = "value";` entries, `"key";` for a key that is its own value,
// unquoted words, /* */ and // comments, and the escapes \" \\ \n \t \r \a \b \f \v, \Uxxxx
// (UTF-16, surrogate pairs joined) and octal \ooo. Text is UTF-8.

#include <map>
#include <string>
#include <variant>

namespace tuckly::sim {

struct StringsError {
    int line = 0;
    std::string message;
};

using StringsTable = std::map<std::string, std::string>;

// The table, or the first error (with its 1-based line). A key given twice is an error: the
// second entry would silently replace the first text.
std::variant<StringsTable, StringsError> parseStringsFile(const std::string& text);

}  // namespace tuckly::sim
