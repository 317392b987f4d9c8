#pragma once

// Finds the localization keys that C++ sources pass to the string table, by reading them.
//
// A key is a string literal (adjacent literals joined, escapes decoded to UTF-8) or a
// `constexpr` string constant given as the key argument of a localizing call. Localizing calls
// are `localizedString(key)`, `localizedCount(key, count)` and, transitively, every function
// or lambda that hands one of its own parameters on as the key of a localizing call
// (`text(key)`, `item(title, ...)`, `step(number, key)`); a literal at the top level of that
// argument counts, so both branches of `hidden ? "Show" : "Hide"` are keys. Keys held in tables of
// records (`control.title`) are out of reach of a reader: the test collects those by running the
// code that asks for them.

#include <set>
#include <string>
#include <vector>

namespace tuckly::testing {

struct SourceText {
    std::string name;
    std::string text;
};

// localizers: the calls that start the search (every key by default; "localizedCount" alone
// for the texts that show a count).
std::set<std::string> localizationKeysIn(const std::vector<SourceText>& sources,
                                         const std::set<std::string>& localizers = {
                                             "localizedString", "localizedCount"});

}  // namespace tuckly::testing
