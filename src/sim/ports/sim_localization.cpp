#include "sim/ports/sim_localization.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace tuckly::sim {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLproj = ".lproj";

std::optional<std::string> fileText(const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(file, error))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

std::vector<std::string> bundleLanguages(const fs::path& resources) {
    std::vector<std::string> languages;
    std::error_code error;
    for (fs::directory_iterator it(resources, error), end; !error && it != end;
         it.increment(error)) {
        const fs::path& path = it->path();
        if (path.extension() == kLproj && it->is_directory(error))
            languages.push_back(path.stem().string());
    }
    std::sort(languages.begin(), languages.end());
    return languages;
}

std::optional<std::string> matchingLanguage(const std::vector<std::string>& available,
                                            const std::string& wanted) {
    const auto has = [&](const std::string& name) {
        return std::find(available.begin(), available.end(), name) != available.end();
    };
    for (std::string name = wanted; !name.empty();) {
        if (has(name))
            return name;
        const std::size_t dash = name.rfind('-');
        name = dash == std::string::npos ? std::string() : name.substr(0, dash);
    }
    const std::string base = wanted.substr(0, wanted.find('-'));
    for (const std::string& name : available) {
        if (name.starts_with(base + "-"))
            return name;
    }
    return std::nullopt;
}

SimLocalization::SimLocalization(const fs::path& resources, const std::string& language,
                                 const LogLine& log) {
    const std::optional<std::string> chosen =
        matchingLanguage(bundleLanguages(resources), language);
    if (!chosen) {
        log("Localization: the bundle has no " + language + ".lproj; its texts show in English");
        return;
    }
    language_ = *chosen;
    const fs::path folder = resources / (language_ + kLproj);

    const fs::path stringsFile = folder / "Localizable.strings";
    if (const std::optional<std::string> text = fileText(stringsFile)) {
        auto parsed = parseStringsFile(*text);
        if (auto* error = std::get_if<StringsError>(&parsed))
            log("Localization: " + stringsFile.string() + ":" + std::to_string(error->line) + ": " +
                error->message + "; its texts show in English");
        else
            strings_ = std::move(std::get<StringsTable>(parsed));
    } else {
        log("Localization: " + stringsFile.string() + " cannot be read; its texts show in English");
    }

    // A language without counted texts is fine; an unreadable table is not.
    const fs::path countedFile = folder / "Localizable.stringsdict";
    if (const std::optional<std::string> text = fileText(countedFile)) {
        auto parsed = readCountedTexts(*text);
        if (auto* error = std::get_if<std::string>(&parsed))
            log("Localization: " + countedFile.string() + ": " + *error +
                "; its counted texts show in English");
        else
            counted_ = std::move(std::get<CountedTexts>(parsed));
    }
}

std::string SimLocalization::localizedString(const std::string& key) {
    const auto found = strings_.find(key);
    return found == strings_.end() ? key : found->second;
}

std::string SimLocalization::localizedCount(const std::string& key, long long count) {
    // As NSBundle does, a key of the .stringsdict takes its plural forms from there.
    if (const auto found = counted_.find(key); found != counted_.end())
        return formatCountedText(found->second, language_, count);
    return formatCount(localizedString(key), count);
}

}  // namespace tuckly::sim
