#pragma once

#include <string>
#include <vector>

namespace tuckly {

// The application's string table: every user-visible text is its own key, and the English
// text is both key and fallback.
class Localization {
  public:
    virtual ~Localization() = default;
    virtual std::string localizedString(const std::string& key) = 0;
    // A text that shows a count, in the form the language uses for that count ("1 second",
    // "5 seconds"; one form in Japanese, several in others). The key is the English format
    // with one integer specifier ("%lld seconds"); the answer has the count written in.
    virtual std::string localizedCount(const std::string& key, long long count) = 0;
};

// The format with its integer specifier (%lld, or the positional %1$lld) replaced by the
// count in plain decimal digits: what every table falls back to for a key it lacks.
std::string formatCount(const std::string& format, long long count);

// format with each "%@", "%lld", "%ld" or "%d" (or their positional forms "%1$@", "%2$lld")
// replaced by the argument it names, and "%%" by "%". A specifier without an argument is left
// as written.
std::string fillFormat(const std::string& format, const std::vector<std::string>& arguments);

}  // namespace tuckly
