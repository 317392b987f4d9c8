#pragma once

// Property-list files as macOS writes them, through libplist: XML out, XML or binary in.

#include <optional>
#include <string>
#include <string_view>

#include "platform/property_value.h"

namespace tuckly::sim {

// The dictionary a property list holds; none when the bytes are not a property list or its
// root is not a dictionary.
std::optional<PropertyDictionary> parsePropertyList(std::string_view bytes);

// The XML property list of a dictionary, byte for byte as macOS formats it.
std::string toXmlPropertyList(const PropertyDictionary& dictionary);

}  // namespace tuckly::sim
