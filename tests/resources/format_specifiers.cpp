#include "resources/format_specifiers.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>

namespace tuckly::testing {

namespace {

constexpr std::string_view kFlags = "-+ #0'";
constexpr std::string_view kLengths = "hlqLzjt";
constexpr std::string_view kConversions = "@dDiuUxXoOfFeEgGaAcCsSp";

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

std::string described(const std::vector<FormatSpecifier>& specifiers) {
    std::string out;
    for (const FormatSpecifier& specifier : specifiers) {
        out += out.empty() ? "" : " ";
        out += "%";
        if (specifier.positional)
            out += std::to_string(specifier.position) + "$";
        out += specifier.conversion;
    }
    return out.empty() ? "none" : out;
}

// Argument position -> conversion; an argument taken twice must be taken the same way.
std::optional<std::map<int, std::string>> byPosition(const std::vector<FormatSpecifier>& list) {
    std::map<int, std::string> positions;
    for (const FormatSpecifier& specifier : list) {
        auto [at, fresh] = positions.emplace(specifier.position, specifier.conversion);
        if (!fresh && at->second != specifier.conversion)
            return std::nullopt;
    }
    return positions;
}

}  // namespace

std::vector<FormatSpecifier> formatSpecifiers(const std::string& text) {
    std::vector<FormatSpecifier> specifiers;
    int next = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        std::size_t at = i + 1;
        if (at < text.size() && text[at] == '%') {
            i = at;
            continue;
        }
        FormatSpecifier specifier;
        std::size_t digits = at;
        while (digits < text.size() && isDigit(text[digits]))
            ++digits;
        if (digits > at && digits < text.size() && text[digits] == '$') {
            specifier.positional = true;
            specifier.position = std::stoi(text.substr(at, digits - at));
            at = digits + 1;
        }
        while (at < text.size() && kFlags.find(text[at]) != std::string_view::npos)
            ++at;
        while (at < text.size() && (isDigit(text[at]) || text[at] == '.' || text[at] == '*'))
            ++at;
        const std::size_t lengthStart = at;
        while (at < text.size() && kLengths.find(text[at]) != std::string_view::npos)
            ++at;
        if (at >= text.size() || kConversions.find(text[at]) == std::string_view::npos)
            continue;  // a lone percent sign: Foundation prints it as it is
        specifier.conversion = text.substr(lengthStart, at - lengthStart + 1);
        if (!specifier.positional)
            specifier.position = next++;
        specifiers.push_back(std::move(specifier));
        i = at;
    }
    return specifiers;
}

std::optional<std::string> specifierMismatch(const std::string& english,
                                             const std::string& translation) {
    const std::vector<FormatSpecifier> expected = formatSpecifiers(english);
    const std::vector<FormatSpecifier> found = formatSpecifiers(translation);
    const auto positional = [](const FormatSpecifier& s) { return s.positional; };
    const bool anyPositional = std::any_of(found.begin(), found.end(), positional);
    if (anyPositional && !std::all_of(found.begin(), found.end(), positional))
        return "mixes positional and plain specifiers (" + described(found) + ")";
    const auto expectedPositions = byPosition(expected);
    const auto foundPositions = byPosition(found);
    if (!foundPositions)
        return "takes one argument in two ways (" + described(found) + ")";
    if (!expectedPositions || *expectedPositions != *foundPositions)
        return "has the specifiers " + described(found) + " where English has " +
               described(expected);
    return std::nullopt;
}

}  // namespace tuckly::testing
