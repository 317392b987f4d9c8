#include "platform/localization.h"

#include <cctype>
#include <optional>

namespace tuckly {

std::string formatCount(const std::string& format, long long count) {
    return fillFormat(format, {std::to_string(count)});
}

std::string fillFormat(const std::string& format, const std::vector<std::string>& arguments) {
    const auto digit = [&](std::size_t at) {
        return at < format.size() && std::isdigit(static_cast<unsigned char>(format[at])) != 0;
    };
    std::string out;
    std::size_t next = 0;  // the argument an unnumbered specifier takes
    for (std::size_t at = 0; at < format.size();) {
        if (format[at] != '%') {
            out += format[at++];
            continue;
        }
        if (format.compare(at, 2, "%%") == 0) {
            out += '%';
            at += 2;
            continue;
        }
        std::size_t end = at + 1;
        std::optional<std::size_t> position;
        if (digit(end)) {
            std::size_t digitsEnd = end;
            while (digit(digitsEnd))
                ++digitsEnd;
            if (digitsEnd < format.size() && format[digitsEnd] == '$') {
                position = std::stoul(format.substr(end, digitsEnd - end)) - 1;
                end = digitsEnd + 1;
            }
        }
        std::size_t length = 0;
        for (const char* conversion : {"@", "lld", "ld", "d"}) {
            if (format.compare(end, std::char_traits<char>::length(conversion), conversion) == 0) {
                length = std::char_traits<char>::length(conversion);
                break;
            }
        }
        const std::size_t index = position ? *position : next;
        if (length == 0 || index >= arguments.size()) {
            out += format[at++];  // not a specifier this fills: kept as written
            continue;
        }
        out += arguments[index];
        if (!position)
            ++next;
        at = end + length;
    }
    return out;
}

}  // namespace tuckly
