#pragma once

// Property-list files as macOS writes them, through libplist: XML out, XML or binary in.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/property_value.h"

namespace tuckly::sim {

// A preferences file as read: its dictionary, and libplist's tree of it, so that a save writes
// back every value it was not asked to change exactly as it was read (a date beyond what
// PropertyValue round-trips through libplist's calls), in the form it was read in (binary stays
// binary, XML stays XML). A new document is XML.
class PropertyListDocument {
  public:
    PropertyListDocument();
    explicit PropertyListDocument(const PropertyDictionary& dictionary);
    ~PropertyListDocument();
    PropertyListDocument(const PropertyListDocument& other);
    PropertyListDocument& operator=(const PropertyListDocument& other);
    PropertyListDocument(PropertyListDocument&&) noexcept;
    PropertyListDocument& operator=(PropertyListDocument&&) noexcept;

    // The document, or why the bytes are not a usable preferences file ("not a property list",
    // "its root is not a dictionary", "nested deeper than 512 levels", ...).
    static std::variant<PropertyListDocument, std::string> read(std::string_view bytes);

    // What the values read as.
    const PropertyDictionary& dictionary() const { return dictionary_; }
    // The value under key becomes `value` (as it reads back from the file); the others stay.
    void set(const std::string& key, const PropertyValue& value);
    void remove(const std::string& key);
    // The file's bytes, in the form it was read in.
    std::string bytes() const;

  private:
    struct Tree;
    std::unique_ptr<Tree> tree_;
    PropertyDictionary dictionary_;
    bool binary_ = false;
};

// The dictionary a property list holds, or why the bytes are not a usable one.
std::variant<PropertyDictionary, std::string> readPropertyList(std::string_view bytes);
// The same, none for unusable bytes.
std::optional<PropertyDictionary> parsePropertyList(std::string_view bytes);

// The XML property list of a dictionary, byte for byte as macOS formats it.
std::string toXmlPropertyList(const PropertyDictionary& dictionary);

// Why the XML file cannot hold a value exactly, none when it can: a string or key with a NUL
// character, a date with a fraction of a second (the XML form keeps whole seconds) or outside
// the years 1 to 9999. Checked where values come in from outside, so that nothing is changed
// silently on its way to the file.
std::optional<std::string> xmlRepresentationProblem(const PropertyValue& value);

}  // namespace tuckly::sim
