/*
 * Turns global shortcuts between the forms they take: key codes with modifier flags, names,
 * display text, hot-key bits and the stored dictionary. Two constant tables, one of keys and one
 * of modifiers, drive the conversions, so a key or modifier missing there is unknown to the
 * functions that look it up. shortcutProblem decides what counts as a valid shortcut, and reading
 * stored entries goes through it too. The functions keep no state between calls; bad input gives
 * an empty result or a skipped entry.
 */
#include "settings/shortcut.h"

#include <algorithm>

#include "platform/application.h"

namespace tuckly {

namespace {

// One key in its three forms. isFunctionKey exempts the key from the modifier rule in
// shortcutProblem; entries that leave it out are ordinary keys, including the arrows and Space.
struct KeyEntry {
    std::uint16_t code;
    std::string_view name;     // in the script protocol and on the page
    std::string_view display;  // as the system draws it in a shortcut
    bool isFunctionKey = false;
};

// The virtual key codes of the ANSI keyboard (Events.h, kVK_*).
constexpr KeyEntry kKeys[] = {
    {0x00, "A", "A"},           {0x0B, "B", "B"},
    {0x08, "C", "C"},           {0x02, "D", "D"},
    {0x0E, "E", "E"},           {0x03, "F", "F"},
    {0x05, "G", "G"},           {0x04, "H", "H"},
    {0x22, "I", "I"},           {0x26, "J", "J"},
    {0x28, "K", "K"},           {0x25, "L", "L"},
    {0x2E, "M", "M"},           {0x2D, "N", "N"},
    {0x1F, "O", "O"},           {0x23, "P", "P"},
    {0x0C, "Q", "Q"},           {0x0F, "R", "R"},
    {0x01, "S", "S"},           {0x11, "T", "T"},
    {0x20, "U", "U"},           {0x09, "V", "V"},
    {0x0D, "W", "W"},           {0x07, "X", "X"},
    {0x10, "Y", "Y"},           {0x06, "Z", "Z"},
    {0x1D, "0", "0"},           {0x12, "1", "1"},
    {0x13, "2", "2"},           {0x14, "3", "3"},
    {0x15, "4", "4"},           {0x17, "5", "5"},
    {0x16, "6", "6"},           {0x1A, "7", "7"},
    {0x1C, "8", "8"},           {0x19, "9", "9"},
    {0x1B, "-", "-"},           {0x18, "=", "="},
    {0x21, "[", "["},           {0x1E, "]", "]"},
    {0x29, ";", ";"},           {0x27, "'", "'"},
    {0x2B, ",", ","},           {0x2F, ".", "."},
    {0x2C, "/", "/"},           {0x2A, "\\", "\\"},
    {0x32, "`", "`"},           {0x31, "Space", "Space"},
    {0x24, "Return", "↩"},      {0x30, "Tab", "⇥"},
    {0x33, "Delete", "⌫"},      {0x75, "ForwardDelete", "⌦"},
    {0x35, "Escape", "⎋"},      {0x73, "Home", "↖"},
    {0x77, "End", "↘"},         {0x74, "PageUp", "⇞"},
    {0x79, "PageDown", "⇟"},    {0x7B, "Left", "←"},
    {0x7C, "Right", "→"},       {0x7D, "Down", "↓"},
    {0x7E, "Up", "↑"},          {0x7A, "F1", "F1", true},
    {0x78, "F2", "F2", true},   {0x63, "F3", "F3", true},
    {0x76, "F4", "F4", true},   {0x60, "F5", "F5", true},
    {0x61, "F6", "F6", true},   {0x62, "F7", "F7", true},
    {0x64, "F8", "F8", true},   {0x65, "F9", "F9", true},
    {0x6D, "F10", "F10", true}, {0x67, "F11", "F11", true},
    {0x6F, "F12", "F12", true}, {0x69, "F13", "F13", true},
    {0x6B, "F14", "F14", true}, {0x71, "F15", "F15", true},
    {0x6A, "F16", "F16", true}, {0x40, "F17", "F17", true},
    {0x4F, "F18", "F18", true}, {0x50, "F19", "F19", true},
    {0x5A, "F20", "F20", true},
};

// Linear search by key code. The result points into the constant table, so it stays valid for the
// whole run; null means the key cannot be used in a shortcut, and callers must test for it.
const KeyEntry* keyEntry(std::uint16_t code) {
    const auto* found = std::find_if(std::begin(kKeys), std::end(kKeys),
                                     [code](const KeyEntry& key) { return key.code == code; });
    return found == std::end(kKeys) ? nullptr : found;
}

// Ties one modifier's event flag to its stored name, its drawn symbol and its hot-key bit. The
// order of the entries below sets the order in both the displayed text and the stored array.
struct ModifierEntry {
    std::uint64_t flag;
    std::string_view name;
    std::string_view symbol;
    std::uint32_t carbon;  // cmdKey, shiftKey, optionKey, controlKey
};

// In the order the system draws them.
constexpr ModifierEntry kModifiers[] = {
    {modifier_flag::control, "control", "⌃", 0x1000},
    {modifier_flag::option, "option", "⌥", 0x0800},
    {modifier_flag::shift, "shift", "⇧", 0x0200},
    {modifier_flag::command, "command", "⌘", 0x0100},
};

// Must cover the same flags as kModifiers: a flag missing here is stripped from key events, though
// the table could still name it.
constexpr std::uint64_t kAllModifiers =
    modifier_flag::control | modifier_flag::option | modifier_flag::shift | modifier_flag::command;

// Indexed by the enum's value, so the order must match ShortcutAction. An action added there
// without a name here would make actionName read past the end.
constexpr std::string_view kActionNames[] = {"toggleHiding", "showEverything", "openRow",
                                             "openSettings"};

constexpr const char* kKeyCodeField = "keyCode";
constexpr const char* kModifiersField = "modifiers";

// Reads one action's entry, all or nothing. For example, keyCode 4 with "control" and "option"
// gives H with two flags set, shown as ⌃⌥H.
std::optional<Shortcut> shortcutFromStored(const PropertyValue& value) {
    const auto* entry = value.get<PropertyDictionary>();
    if (!entry)
        return std::nullopt;
    const auto code = entry->find(kKeyCodeField);
    const auto modifiers = entry->find(kModifiersField);
    if (code == entry->end() || modifiers == entry->end())
        return std::nullopt;
    const auto* number = code->second.get<std::int64_t>();
    const auto* names = modifiers->second.get<PropertyArray>();
    // The range is tested before the cast narrows the number to 16 bits; otherwise 65540 would
    // wrap to 4 and bind H.
    if (!number || !names || *number < 0 || *number > 0xFFFF)
        return std::nullopt;
    Shortcut shortcut{.keyCode = static_cast<std::uint16_t>(*number), .modifiers = 0};
    for (const PropertyValue& name : *names) {
        const auto* text = name.get<std::string>();
        const auto* modifier =
            std::find_if(std::begin(kModifiers), std::end(kModifiers),
                         [&](const ModifierEntry& known) { return text && known.name == *text; });
        // A value that is not a string, or an unknown name, rejects the whole entry. Merely
        // skipping it would bind a different combination from the stored one. A repeated name is
        // harmless, since the flags are combined with OR.
        if (modifier == std::end(kModifiers))
            return std::nullopt;
        shortcut.modifiers |= modifier->flag;
    }
    // A well-formed entry can still break the rules for shortcuts: keyCode 4 with only "shift" is
    // dropped here.
    if (shortcutProblem(shortcut))
        return std::nullopt;
    return shortcut;
}

}  // namespace

std::string_view actionName(ShortcutAction action) {
    return kActionNames[static_cast<std::size_t>(action)];
}

// Exact, case-sensitive match; an unknown name gives nothing, which lets shortcutsFromStored pass
// over entries it does not recognise.
std::optional<ShortcutAction> actionNamed(std::string_view name) {
    for (ShortcutAction action : kShortcutActions) {
        if (actionName(action) == name)
            return action;
    }
    return std::nullopt;
}

// The key is looked up first, so an unlisted key reports unknownKey whatever its modifiers.
std::optional<ShortcutProblem> shortcutProblem(const Shortcut& shortcut) {
    const KeyEntry* key = keyEntry(shortcut.keyCode);
    if (!key)
        return ShortcutProblem::unknownKey;
    // Without one of these a shortcut would take a plain key (or a capital letter) away from
    // every app; a function key is not typed, so it may stand alone.
    const std::uint64_t required =
        modifier_flag::command | modifier_flag::control | modifier_flag::option;
    // Shift alone does not count: ⇧H is refused, while F5 and ⇧F5 pass.
    if (!key->isFunctionKey && (shortcut.modifiers & required) == 0)
        return ShortcutProblem::needsModifier;
    return std::nullopt;
}

// Matches the name and not the drawn symbol, with case: "Left" is found, "left" and "←" are not.
std::optional<std::uint16_t> keyCodeNamed(std::string_view name) {
    for (const KeyEntry& key : kKeys) {
        if (key.name == name)
            return key.code;
    }
    return std::nullopt;
}

std::optional<std::string_view> keyName(std::uint16_t keyCode) {
    if (const KeyEntry* key = keyEntry(keyCode))
        return key->name;
    return std::nullopt;
}

bool isFunctionKey(std::uint16_t keyCode) {
    const KeyEntry* key = keyEntry(keyCode);
    return key && key->isFunctionKey;
}

// Flags outside the four modifiers are ignored, and the symbols follow table order however the
// flags were set.
std::string displayString(const Shortcut& shortcut) {
    const KeyEntry* key = keyEntry(shortcut.keyCode);
    if (!key)
        return {};
    std::string text;
    for (const ModifierEntry& modifier : kModifiers) {
        if (shortcut.modifiers & modifier.flag)
            text += modifier.symbol;
    }
    return text + std::string(key->display);
}

// Shortcut equality compares the modifier bits exactly, so a leftover caps lock bit would make the
// same key press look different.
std::uint64_t shortcutModifiers(std::uint64_t eventFlags) {
    return eventFlags & kAllModifiers;
}

// Control with option gives 0x1000 | 0x0800 = 0x1800; flags without a table entry add nothing.
std::uint32_t carbonModifiers(std::uint64_t modifiers) {
    std::uint32_t carbon = 0;
    for (const ModifierEntry& modifier : kModifiers) {
        if (modifiers & modifier.flag)
            carbon |= modifier.carbon;
    }
    return carbon;
}

// A value that is not a dictionary gives an empty table. Otherwise each entry is judged alone, so
// one bad entry does not cost the user the others.
ShortcutTable shortcutsFromStored(const PropertyValue& stored) {
    ShortcutTable table;
    const auto* entries = stored.get<PropertyDictionary>();
    if (!entries)
        return table;
    for (const auto& [name, value] : *entries) {
        const auto action = actionNamed(name);
        if (!action)
            continue;
        if (auto shortcut = shortcutFromStored(value))
            table.emplace(*action, *shortcut);
    }
    return table;
}

// Writes without validating: an invalid shortcut would be stored, then dropped by
// shortcutsFromStored. Valid ones survive the round trip.
PropertyDictionary storedShortcuts(const ShortcutTable& table) {
    PropertyDictionary stored;
    for (const auto& [action, shortcut] : table) {
        PropertyArray modifiers;
        for (const ModifierEntry& modifier : kModifiers) {
            if (shortcut.modifiers & modifier.flag)
                modifiers.emplace_back(std::string(modifier.name));
        }
        stored.emplace(std::string(actionName(action)),
                       PropertyDictionary{
                           {kKeyCodeField, PropertyValue(std::int64_t{shortcut.keyCode})},
                           {kModifiersField, PropertyValue(std::move(modifiers))},
                       });
    }
    return stored;
}

}  // namespace tuckly
