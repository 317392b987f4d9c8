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

    // A text that shows a count: key is a format with one "%ld", and the language picks the
    // words that go with that count (on the Mac, the key's .stringsdict entry). The default
    // fills the count into the plain table's text, which suits English texts written so that
    // every count reads right.
    virtual std::string localizedCount(const std::string& key, long count);
};

// format with each "%@", "%ld" or "%d" (or their positional forms "%1$@", "%2$ld") replaced by
// the argument it names, and "%%" by "%". A specifier without an argument is left as written.
std::string fillFormat(const std::string& format, const std::vector<std::string>& arguments);

}  // namespace tuckly
