#pragma once

// A global shortcut: one key of the keyboard with its modifiers, the four actions a shortcut can
// run, and the stored form of the table that binds them ("shortcuts" in the defaults domain).
//
// Keys are the keyboard's virtual key codes (the position of the key, as the system's hot keys
// name it), so a shortcut keeps working when the input language changes. Modifiers use the
// event flags of platform/application.h.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/property_value.h"

namespace tuckly {

enum class ShortcutAction { toggleHiding, showEverything, openRow, openSettings };

inline constexpr std::array<ShortcutAction, 4> kShortcutActions = {
    ShortcutAction::toggleHiding, ShortcutAction::showEverything, ShortcutAction::openRow,
    ShortcutAction::openSettings};

// The name an action has in the stored table and in the script protocol.
std::string_view actionName(ShortcutAction action);
std::optional<ShortcutAction> actionNamed(std::string_view name);

struct Shortcut {
    std::uint16_t keyCode = 0;
    std::uint64_t modifiers = 0;  // modifier_flag bits only
    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

// Why a key press cannot be a shortcut; none when it can.
enum class ShortcutProblem { unknownKey, needsModifier };
std::optional<ShortcutProblem> shortcutProblem(const Shortcut& shortcut);

// The keys a shortcut may use, by the name the script protocol and the page give them ("H",
// "7", "F5", "Space", "Left", "-"). Nothing for a key that is not on the list.
std::optional<std::uint16_t> keyCodeNamed(std::string_view name);
std::optional<std::string_view> keyName(std::uint16_t keyCode);
bool isFunctionKey(std::uint16_t keyCode);

// As the system shows shortcuts: modifiers in the order ⌃⌥⇧⌘, then the key ("⌃⌥H", "⇧F5",
// "⌘Space"). Empty for a key that is not on the list.
std::string displayString(const Shortcut& shortcut);

// Only the four modifiers a shortcut can hold; the rest of an event's flags (caps lock, the
// numeric pad, the function key) say nothing about which shortcut was pressed.
std::uint64_t shortcutModifiers(std::uint64_t eventFlags);

// The hot-key modifier bits (cmdKey, shiftKey, optionKey, controlKey) of the same modifiers.
std::uint32_t carbonModifiers(std::uint64_t modifiers);

using ShortcutTable = std::map<ShortcutAction, Shortcut>;

// The stored form: {"<action>": {"keyCode": <integer>, "modifiers": ["control", "option", "shift",
// "command"]}}. Reading keeps each well-formed entry that names an action and a valid shortcut;
// anything else reads as not set, alone.
ShortcutTable shortcutsFromStored(const PropertyValue& stored);
PropertyDictionary storedShortcuts(const ShortcutTable& table);

}  // namespace tuckly
