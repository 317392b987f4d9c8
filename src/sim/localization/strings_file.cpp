#include "sim/localization/strings_file.h"

#include <cctype>
#include <cstdint>
#include <optional>

#include "sim/localization/text_escapes.h"

namespace tuckly::sim {

namespace {

bool isWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$' || c == '+' ||
           c == '/' || c == ':' || c == '.' || c == '-';
}

class Reader {
  public:
    explicit Reader(const std::string& text) : text_(text) {}

    std::variant<StringsTable, StringsError> read() {
        StringsTable table;
        while (skipSpaceAndComments()) {
            if (error_)
                return *error_;
            const int entryLine = line_;
            std::optional<std::string> key = readString();
            if (!key)
                return failure("expected a key");
            if (!skipSpaceAndComments())
                return failure("the entry for \"" + *key + "\" is not finished");
            std::string value = *key;
            if (peek() == '=') {
                ++pos_;
                if (!skipSpaceAndComments())
                    return failure("the entry for \"" + *key + "\" has no value");
                std::optional<std::string> text = readString();
                if (!text)
                    return failure("expected the value of \"" + *key + "\"");
                value = std::move(*text);
                skipSpaceAndComments();
            }
            if (error_)
                return *error_;
            if (peek() != ';')
                return failure("expected ';' after the entry for \"" + *key + "\"");
            ++pos_;
            if (!table.emplace(*key, std::move(value)).second)
                return StringsError{entryLine, "the key \"" + *key + "\" is given twice"};
        }
        if (error_)
            return *error_;
        return table;
    }

  private:
    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

    StringsError failure(std::string message) {
        if (error_)
            return *error_;
        return StringsError{line_, std::move(message)};
    }

    // False at the end of the text (or on an unterminated comment, which sets error_).
    bool skipSpaceAndComments() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
            } else if (text_.compare(pos_, 2, "//") == 0) {
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    ++pos_;
            } else if (text_.compare(pos_, 2, "/*") == 0) {
                const int start = line_;
                const std::size_t end = text_.find("*/", pos_ + 2);
                if (end == std::string::npos) {
                    error_ = StringsError{start, "a comment is not closed"};
                    return false;
                }
                for (std::size_t i = pos_; i < end; ++i)
                    line_ += text_[i] == '\n' ? 1 : 0;
                pos_ = end + 2;
            } else {
                return true;
            }
        }
        return false;
    }

    std::optional<std::string> readString() {
        if (peek() == '"')
            return readQuoted();
        std::string word;
        while (pos_ < text_.size() && isWordCharacter(text_[pos_]))
            word += text_[pos_++];
        if (word.empty())
            return std::nullopt;
        return word;
    }

    std::optional<std::uint32_t> readHex(std::size_t digits) {
        if (pos_ + digits > text_.size())
            return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < digits; ++i) {
            const int digit = hexDigitValue(text_[pos_ + i]);
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
        pos_ += digits;
        return value;
    }

    std::optional<std::string> readQuoted() {
        const int start = line_;
        ++pos_;  // the opening quote
        std::string out;
        // A high surrogate waiting for its pair; 0 for none (no surrogate is 0). A plain number:
        // GCC 12 warns falsely (-Wmaybe-uninitialized) on an optional here at -O2.
        std::uint32_t pendingHigh = 0;
        while (pos_ < text_.size()) {
            char c = text_[pos_++];
            if (c == '"') {
                if (pendingHigh) {
                    error_ = StringsError{line_, "a \\U escape leaves half a surrogate pair"};
                    return std::nullopt;
                }
                return out;
            }
            if (c == '\n')
                ++line_;
            if (c != '\\') {
                if (pendingHigh) {
                    error_ = StringsError{line_, "a \\U escape leaves half a surrogate pair"};
                    return std::nullopt;
                }
                out += c;
                continue;
            }
            if (pos_ >= text_.size())
                break;
            c = text_[pos_++];
            if (c == 'U' || c == 'u') {
                std::optional<std::uint32_t> unit = readHex(4);
                if (!unit) {
                    error_ = StringsError{line_, "\\U needs four hexadecimal digits"};
                    return std::nullopt;
                }
                if (*unit >= 0xD800 && *unit < 0xDC00 && !pendingHigh) {
                    pendingHigh = *unit;
                } else if (*unit >= 0xDC00 && *unit < 0xE000 && pendingHigh) {
                    appendUtf8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (*unit - 0xDC00));
                    pendingHigh = 0;
                } else if (*unit >= 0xD800 && *unit < 0xE000) {
                    error_ = StringsError{line_, "a \\U escape leaves half a surrogate pair"};
                    return std::nullopt;
                } else {
                    appendUtf8(out, *unit);
                }
                continue;
            }
            if (pendingHigh) {
                error_ = StringsError{line_, "a \\U escape leaves half a surrogate pair"};
                return std::nullopt;
            }
            if (std::optional<char> letter = letterEscape(c)) {
                out += *letter;
            } else if (c >= '0' && c <= '7') {
                unsigned value = static_cast<unsigned>(c - '0');
                for (int i = 0; i < 2 && peek() >= '0' && peek() <= '7'; ++i)
                    value = value * 8 + static_cast<unsigned>(text_[pos_++] - '0');
                appendUtf8(out, value);
            } else {
                line_ += c == '\n' ? 1 : 0;
                out += c;  // \" \\ \' and any other character stand for themselves
            }
        }
        error_ = StringsError{start, "a quoted string is not closed"};
        return std::nullopt;
    }

    const std::string& text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    std::optional<StringsError> error_;
};

}  // namespace

std::variant<StringsTable, StringsError> parseStringsFile(const std::string& text) {
    std::size_t start = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;  // a byte-order mark
    const std::string body = text.substr(start);
    return Reader(body).read();
}

}  // namespace tuckly::sim
