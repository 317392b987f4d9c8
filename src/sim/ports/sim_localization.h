#pragma once

// The app's string tables as its bundle holds them, in the language the system had chosen when
// the process started: macOS reads an app's language at launch, so a change shows when the app
// is next launched. A table that is missing or does not parse is named in the log and left
// out; its texts then show in English, since every key is the English text.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/localization.h"
#include "sim/localization/counted_texts.h"
#include "sim/localization/strings_file.h"

namespace tuckly::sim {

// The .lproj folders a bundle's resources hold, by name ("de", "zh-Hans"), sorted.
std::vector<std::string> bundleLanguages(const std::filesystem::path& resources);

// The bundle's language for the system's: the same name, else the language without its region
// or script ("de-CH" -> "de"), else one of its regions ("pt" -> "pt-BR"); none when the bundle
// has no such language (the app then shows its English texts).
std::optional<std::string> matchingLanguage(const std::vector<std::string>& available,
                                            const std::string& wanted);

class SimLocalization final : public Localization {
  public:
    using LogLine = std::function<void(const std::string&)>;

    SimLocalization(const std::filesystem::path& resources, const std::string& language,
                    const LogLine& log);

    std::string localizedString(const std::string& key) override;
    std::string localizedCount(const std::string& key, long long count) override;

    // The .lproj the texts come from ("en" when none matched the system's language).
    const std::string& language() const { return language_; }

  private:
    std::string language_ = "en";
    StringsTable strings_;
    CountedTexts counted_;
};

}  // namespace tuckly::sim
