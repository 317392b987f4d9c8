#include "resources/text_keys.h"

#include <cctype>
#include <cstdint>
#include <map>
#include <optional>

#include "sim/localization/text_escapes.h"

namespace tuckly::testing {

using sim::appendUtf8;
using sim::hexDigitValue;
using sim::letterEscape;

namespace {

struct Token {
    enum class Kind { identifier, string, number, punctuation };
    Kind kind;
    std::string text;  // a string token holds its decoded value
};

bool isIdentifierStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}
bool isIdentifierPart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

class Lexer {
  public:
    explicit Lexer(const std::string& text) : s_(text) {}

    std::vector<Token> tokens() {
        std::vector<Token> out;
        bool lineStart = true;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '\n') {
                lineStart = true;
                ++i_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++i_;
            } else if (s_.compare(i_, 2, "//") == 0) {
                skipLine();
            } else if (s_.compare(i_, 2, "/*") == 0) {
                const std::size_t end = s_.find("*/", i_ + 2);
                i_ = end == std::string::npos ? s_.size() : end + 2;
            } else if (c == '#' && lineStart) {
                skipDirective();
            } else if (c == '"' || (isIdentifierStart(c) && stringPrefixAt(i_))) {
                std::string value = readString();
                if (!out.empty() && out.back().kind == Token::Kind::string)
                    out.back().text += value;  // adjacent literals are one string
                else
                    out.push_back({Token::Kind::string, std::move(value)});
                lineStart = false;
            } else if (c == '\'') {
                readCharacter();
                out.push_back({Token::Kind::number, "'"});
                lineStart = false;
            } else if (isIdentifierStart(c)) {
                std::size_t start = i_;
                while (i_ < s_.size() && isIdentifierPart(s_[i_]))
                    ++i_;
                out.push_back({Token::Kind::identifier, s_.substr(start, i_ - start)});
                lineStart = false;
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                std::size_t start = i_;
                while (i_ < s_.size() &&
                       (isIdentifierPart(s_[i_]) || s_[i_] == '.' || s_[i_] == '\''))
                    ++i_;
                out.push_back({Token::Kind::number, s_.substr(start, i_ - start)});
                lineStart = false;
            } else {
                if (s_.compare(i_, 2, "::") == 0 || s_.compare(i_, 2, "->") == 0) {
                    out.push_back({Token::Kind::punctuation, s_.substr(i_, 2)});
                    i_ += 2;
                } else {
                    out.push_back({Token::Kind::punctuation, std::string(1, c)});
                    ++i_;
                }
                lineStart = false;
            }
        }
        return out;
    }

  private:
    // u8"", u"", U"", L"" and their raw forms.
    bool stringPrefixAt(std::size_t at) const {
        std::size_t end = at;
        while (end < s_.size() && isIdentifierPart(s_[end]))
            ++end;
        const std::string word = s_.substr(at, end - at);
        static const std::set<std::string> prefixes = {"u8",  "u",  "U",  "L", "R",
                                                       "u8R", "uR", "UR", "LR"};
        return end < s_.size() && s_[end] == '"' && prefixes.count(word) == 1;
    }

    void skipLine() {
        while (i_ < s_.size() && s_[i_] != '\n')
            ++i_;
    }

    void skipDirective() {
        while (i_ < s_.size() && s_[i_] != '\n') {
            if (s_[i_] == '\\' && i_ + 1 < s_.size() && s_[i_ + 1] == '\n')
                ++i_;
            ++i_;
        }
    }

    std::uint32_t readHex(std::size_t maxDigits) {
        std::uint32_t value = 0;
        for (std::size_t n = 0; n < maxDigits && i_ < s_.size() && hexDigitValue(s_[i_]) >= 0;
             ++n, ++i_)
            value = value * 16 + static_cast<std::uint32_t>(hexDigitValue(s_[i_]));
        return value;
    }

    std::string readString() {
        bool raw = false;
        while (s_[i_] != '"')
            raw = raw || s_[i_++] == 'R';
        ++i_;
        std::string out;
        if (raw) {
            const std::size_t open = s_.find('(', i_);
            std::string delimiter = ")";  // appended: GCC 12 warns falsely on ")" + string
            delimiter += s_.substr(i_, open - i_);
            delimiter += '"';
            const std::size_t close = s_.find(delimiter, open);
            out = s_.substr(open + 1, close - open - 1);
            i_ = close + delimiter.size();
            return out;
        }
        while (i_ < s_.size() && s_[i_] != '"') {
            char c = s_[i_++];
            if (c != '\\') {
                out += c;
                continue;
            }
            c = s_[i_++];
            if (std::optional<char> letter = letterEscape(c)) {
                out += *letter;
            } else if (c == 'u' || c == 'U') {
                appendUtf8(out, readHex(c == 'u' ? 4 : 8));
            } else if (c == 'x') {
                out += static_cast<char>(readHex(2));
            } else if (c >= '0' && c <= '7') {
                unsigned value = static_cast<unsigned>(c - '0');
                for (int n = 0; n < 2 && i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '7'; ++n)
                    value = value * 8 + static_cast<unsigned>(s_[i_++] - '0');
                out += static_cast<char>(value);
            } else {
                out += c;
            }
        }
        ++i_;  // the closing quote
        return out;
    }

    void readCharacter() {
        ++i_;
        while (i_ < s_.size() && s_[i_] != '\'') {
            if (s_[i_] == '\\')
                ++i_;
            ++i_;
        }
        ++i_;
    }

    const std::string& s_;
    std::size_t i_ = 0;
};

bool is(const Token& token, const char* punctuation) {
    return token.kind == Token::Kind::punctuation && token.text == punctuation;
}

// The index of the token that closes the bracket opened at `open`, or tokens.size().
std::size_t matching(const std::vector<Token>& tokens, std::size_t open) {
    const std::string opening = tokens[open].text;
    const std::string closing = opening == "(" ? ")" : opening == "[" ? "]" : "}";
    int depth = 0;
    for (std::size_t i = open; i < tokens.size(); ++i) {
        if (tokens[i].kind != Token::Kind::punctuation)
            continue;
        if (tokens[i].text == opening)
            ++depth;
        else if (tokens[i].text == closing && --depth == 0)
            return i;
    }
    return tokens.size();
}

// The top-level arguments of the call whose '(' is at `open`: [first, last) token ranges.
std::vector<std::pair<std::size_t, std::size_t>> arguments(const std::vector<Token>& tokens,
                                                           std::size_t open) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    const std::size_t close = matching(tokens, open);
    std::size_t start = open + 1;
    int depth = 0;
    for (std::size_t i = open + 1; i < close; ++i) {
        const Token& t = tokens[i];
        if (is(t, "(") || is(t, "[") || is(t, "{"))
            ++depth;
        else if (is(t, ")") || is(t, "]") || is(t, "}"))
            --depth;
        else if (depth == 0 && is(t, ",")) {
            out.emplace_back(start, i);
            start = i + 1;
        }
    }
    if (close > open + 1)
        out.emplace_back(start, close);
    return out;
}

// Callables that localize: name -> the index of their key parameter.
using Localizers = std::map<std::string, std::size_t>;

struct Definition {
    std::string name;
    std::vector<std::string> parameters;
    std::size_t bodyOpen;
    std::size_t bodyClose;
    bool isLambda;
};

// Function and lambda definitions: `name(params) ... {` and `auto name = [...](params) ... {`.
std::vector<Definition> definitionsIn(const std::vector<Token>& tokens) {
    std::vector<Definition> out;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (!is(tokens[i], "("))
            continue;
        std::string name;
        bool isLambda = false;
        if (i > 0 && is(tokens[i - 1], "]")) {
            // A lambda: find its introducer and the name it is assigned to.
            int depth = 0;
            std::size_t j = i - 1;
            for (;; --j) {
                if (is(tokens[j], "]"))
                    ++depth;
                else if (is(tokens[j], "[") && --depth == 0)
                    break;
                if (j == 0)
                    break;
            }
            if (j >= 2 && is(tokens[j - 1], "=") && tokens[j - 2].kind == Token::Kind::identifier) {
                name = tokens[j - 2].text;
                isLambda = true;
            }
        } else if (i > 0 && tokens[i - 1].kind == Token::Kind::identifier) {
            static const std::set<std::string> statements = {
                "if",     "for",      "while",   "switch",   "catch",         "return",
                "sizeof", "decltype", "alignof", "noexcept", "static_assert", "requires"};
            if (statements.count(tokens[i - 1].text) == 0)
                name = tokens[i - 1].text;
        }
        if (name.empty())
            continue;
        const std::size_t close = matching(tokens, i);
        // After the parameters: qualifiers, a trailing return type, then the body.
        std::size_t k = close + 1;
        while (k < tokens.size() && !is(tokens[k], "{") && !is(tokens[k], ";") &&
               !is(tokens[k], ",") && !is(tokens[k], ")") && !is(tokens[k], "=") &&
               !is(tokens[k], ":") && !is(tokens[k], "("))
            ++k;
        if (k >= tokens.size() || !is(tokens[k], "{"))
            continue;
        Definition definition{name, {}, k, matching(tokens, k), isLambda};
        for (auto [first, last] : arguments(tokens, i)) {
            // A parameter's name is its last identifier before any default value.
            std::string parameter;
            for (std::size_t p = first; p < last && !is(tokens[p], "="); ++p) {
                if (tokens[p].kind == Token::Kind::identifier)
                    parameter = tokens[p].text;
            }
            definition.parameters.push_back(parameter);
        }
        out.push_back(std::move(definition));
    }
    return out;
}

struct File {
    std::vector<Token> tokens;
    std::vector<Definition> definitions;
};

// Whether the body of a definition passes one of its parameters on as a key.
std::optional<std::size_t> forwardedKeyParameter(const File& file, const Definition& definition,
                                                 const Localizers& localizers) {
    for (std::size_t i = definition.bodyOpen; i < definition.bodyClose; ++i) {
        if (!is(file.tokens[i], "(") || i == 0 ||
            file.tokens[i - 1].kind != Token::Kind::identifier)
            continue;
        auto localizer = localizers.find(file.tokens[i - 1].text);
        if (localizer == localizers.end())
            continue;
        const auto args = arguments(file.tokens, i);
        if (localizer->second >= args.size())
            continue;
        const auto [first, last] = args[localizer->second];
        if (last != first + 1 || file.tokens[first].kind != Token::Kind::identifier)
            continue;
        for (std::size_t p = 0; p < definition.parameters.size(); ++p) {
            if (definition.parameters[p] == file.tokens[first].text)
                return p;
        }
    }
    return std::nullopt;
}

}  // namespace

std::set<std::string> localizationKeysIn(const std::vector<SourceText>& sources,
                                         const std::set<std::string>& localizers) {
    std::vector<File> files;
    std::map<std::string, std::string> constants;
    for (const SourceText& source : sources) {
        File file;
        file.tokens = Lexer(source.text).tokens();
        file.definitions = definitionsIn(file.tokens);
        // `constexpr ... NAME = "text";`
        const auto& t = file.tokens;
        for (std::size_t i = 0; i + 3 < t.size(); ++i) {
            if (t[i].kind != Token::Kind::identifier || !is(t[i + 1], "=") ||
                t[i + 2].kind != Token::Kind::string || !is(t[i + 3], ";"))
                continue;
            for (std::size_t back = 1; back <= 6 && back <= i; ++back) {
                if (t[i - back].text == "constexpr") {
                    constants[t[i].text] = t[i + 2].text;
                    break;
                }
                if (is(t[i - back], ";") || is(t[i - back], "{") || is(t[i - back], "}"))
                    break;
            }
        }
        files.push_back(std::move(file));
    }

    // Named functions localize for every file; a lambda only inside its own file.
    Localizers global;
    for (const std::string& name : localizers)
        global[name] = 0;
    std::vector<Localizers> local(files.size());
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t f = 0; f < files.size(); ++f) {
            Localizers visible = global;
            visible.insert(local[f].begin(), local[f].end());
            for (const Definition& definition : files[f].definitions) {
                if (visible.count(definition.name) != 0)
                    continue;
                if (auto index = forwardedKeyParameter(files[f], definition, visible)) {
                    (definition.isLambda ? local[f] : global)[definition.name] = *index;
                    visible[definition.name] = *index;
                    grew = true;
                }
            }
        }
    }

    std::set<std::string> keys;
    for (std::size_t f = 0; f < files.size(); ++f) {
        Localizers visible = global;
        visible.insert(local[f].begin(), local[f].end());
        const auto& t = files[f].tokens;
        for (std::size_t i = 1; i < t.size(); ++i) {
            if (!is(t[i], "(") || t[i - 1].kind != Token::Kind::identifier)
                continue;
            auto localizer = visible.find(t[i - 1].text);
            if (localizer == visible.end())
                continue;
            const auto args = arguments(t, i);
            if (localizer->second >= args.size())
                continue;
            const auto [first, last] = args[localizer->second];
            int depth = 0;
            for (std::size_t a = first; a < last; ++a) {
                if (is(t[a], "(") || is(t[a], "[") || is(t[a], "{"))
                    ++depth;
                else if (is(t[a], ")") || is(t[a], "]") || is(t[a], "}"))
                    --depth;
                else if (depth == 0 && t[a].kind == Token::Kind::string)
                    keys.insert(t[a].text);
                else if (depth == 0 && t[a].kind == Token::Kind::identifier &&
                         (a + 1 == last || !is(t[a + 1], "(")) &&
                         (a == first || (!is(t[a - 1], ".") && !is(t[a - 1], "->")))) {
                    if (auto constant = constants.find(t[a].text); constant != constants.end())
                        keys.insert(constant->second);
                }
            }
        }
    }
    return keys;
}

}  // namespace tuckly::testing
