#include "platform/localization.h"

namespace tuckly {

std::string formatCount(const std::string& format, long long count) {
    std::string text = format;
    for (const char* specifier : {"%1$lld", "%lld"}) {
        if (const auto at = text.find(specifier); at != std::string::npos) {
            text.replace(at, std::string(specifier).size(), std::to_string(count));
            break;
        }
    }
    return text;
}

}  // namespace tuckly
