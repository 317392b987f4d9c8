#include "sim/localization/counted_texts.h"

#include "platform/localization.h"
#include "sim/defaults/plist_codec.h"

namespace tuckly::sim {

namespace {

const std::string* stringIn(const PropertyDictionary& dictionary, const std::string& key) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : found->second.get<std::string>();
}

// The names of the %#@name@ variables in a format.
std::vector<std::string> variableNames(const std::string& format) {
    std::vector<std::string> names;
    for (std::size_t at = format.find("%#@"); at != std::string::npos;
         at = format.find("%#@", at + 3)) {
        const std::size_t end = format.find('@', at + 3);
        if (end == std::string::npos)
            break;
        names.push_back(format.substr(at + 3, end - at - 3));
    }
    return names;
}

std::variant<PluralVariable, std::string> readVariable(const PropertyValue& value) {
    const auto* rule = value.get<PropertyDictionary>();
    if (!rule)
        return std::string("is not a dictionary");
    const std::string* type = stringIn(*rule, "NSStringFormatSpecTypeKey");
    if (!type || *type != "NSStringPluralRuleType")
        return std::string("is not an NSStringPluralRuleType rule");
    PluralVariable variable;
    if (const std::string* valueType = stringIn(*rule, "NSStringFormatValueTypeKey"))
        variable.valueType = *valueType;
    for (const auto& [key, form] : *rule) {
        if (key.starts_with("NSString"))
            continue;
        const auto* text = form.get<std::string>();
        if (!text)
            return "has a form \"" + key + "\" that is not a string";
        variable.forms.emplace(key, *text);
    }
    if (variable.forms.count("other") == 0)
        return std::string("has no \"other\" form");
    return variable;
}

}  // namespace

std::variant<CountedTexts, std::string> readCountedTexts(std::string_view bytes) {
    auto read = readPropertyList(bytes);
    if (auto* error = std::get_if<std::string>(&read))
        return *error;
    CountedTexts texts;
    for (const auto& [key, value] : std::get<PropertyDictionary>(read)) {
        const auto* entry = value.get<PropertyDictionary>();
        if (!entry)
            return "the entry \"" + key + "\" is not a dictionary";
        const std::string* format = stringIn(*entry, "NSStringLocalizedFormatKey");
        if (!format)
            return "the entry \"" + key + "\" has no NSStringLocalizedFormatKey";
        CountedText text{.format = *format, .variables = {}};
        for (const std::string& name : variableNames(*format)) {
            const auto found = entry->find(name);
            if (found == entry->end())
                return "the entry \"" + key + "\" lacks its variable \"" + name + "\"";
            auto variable = readVariable(found->second);
            if (auto* error = std::get_if<std::string>(&variable))
                return "the variable \"" + name + "\" of \"" + key + "\" " + *error;
            text.variables.emplace(name, std::move(std::get<PluralVariable>(variable)));
        }
        texts.emplace(key, std::move(text));
    }
    return texts;
}

std::string pluralCategory(const std::string& language, long long count) {
    const std::string base = language.substr(0, language.find('-'));
    if (base == "ja" || base == "ko" || base == "zh")
        return "other";
    // French and Brazilian Portuguese say "0 seconde" as they say "1 seconde".
    if (base == "fr" || base == "pt")
        return count == 0 || count == 1 ? "one" : "other";
    return count == 1 ? "one" : "other";
}

std::string formatCountedText(const CountedText& text, const std::string& language,
                              long long count) {
    const std::string category = pluralCategory(language, count);
    std::string out = text.format;
    for (const auto& [name, variable] : text.variables) {
        const auto form = variable.forms.find(category);
        const std::string& chosen =
            form == variable.forms.end() ? variable.forms.at("other") : form->second;
        const std::string placeholder = "%#@" + name + "@";
        if (const auto at = out.find(placeholder); at != std::string::npos)
            out.replace(at, placeholder.size(), chosen);
    }
    return formatCount(out, count);
}

}  // namespace tuckly::sim
