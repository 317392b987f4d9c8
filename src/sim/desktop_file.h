#pragma once

// The desktop file: a JSON description of a simulated Mac, read into a DesktopConfig (its
// format is documented in docs/script-protocol.md). Reading is strict: an unknown key, a value
// of the wrong type or out of range is an error naming where it is, never silently ignored.
// A key left out takes DesktopConfig's default (an empty desktop, not the built-in one).

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "sim/desktop_config.h"

namespace tuckly::sim {

// Throws InputError (sim/script/json_fields.h).
DesktopConfig desktopFromJson(const nlohmann::json& document);
// One entry of the file's "apps", as the `app` command's launch takes it. where: its path for
// messages. Throws InputError.
AppConfig appFromJson(const nlohmann::json& value, const std::string& where);
// An app's status items (its description's "items"): a list of items, each as in that list.
std::vector<StatusItemConfig> itemsFromJson(const nlohmann::json& value, const std::string& where);

class JsonFields;

// The language name under key (see isLanguageName). Throws InputError.
std::string languageName(const JsonFields& fields, const std::string& key);

// The desktop a file describes, or a one-line message naming the file and what is wrong.
std::variant<DesktopConfig, std::string> loadDesktopFile(const std::filesystem::path& file);

}  // namespace tuckly::sim
