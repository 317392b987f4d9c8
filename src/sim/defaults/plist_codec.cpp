#include "sim/defaults/plist_codec.h"

#include <plist/plist.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <type_traits>
#include <variant>

#include "sim/defaults/plist_shape.h"

namespace tuckly::sim {

namespace {

struct NodeDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

// Buffers libplist allocates with malloc for the caller.
struct MallocDeleter {
    void operator()(char* text) const { std::free(text); }
};
using MallocText = std::unique_ptr<char, MallocDeleter>;

// libplist keeps a date as a double but hands it over only as 32-bit seconds since 2001 (the
// years 1933 to 2068); beyond them the date crosses as the 8 bytes of a one-object binary
// property list, which hold the double exactly.
constexpr std::string_view kBinaryDateHead = "bplist00\x33";
constexpr std::size_t kBinaryDateSize = 50;

bool within32BitSeconds(plist_t date) {
    return plist_date_val_compare(date, std::numeric_limits<std::int32_t>::min(), 0) > 0 &&
           plist_date_val_compare(date, std::numeric_limits<std::int32_t>::max(), 0) < 0;
}

double dateValue(plist_t date) {
    if (!within32BitSeconds(date)) {
        char* raw = nullptr;
        std::uint32_t length = 0;
        plist_to_bin(date, &raw, &length);
        const std::unique_ptr<char, void (*)(char*)> binary(raw, plist_to_bin_free);
        const std::string_view bytes(raw ? raw : "", raw ? length : 0);
        if (bytes.size() == kBinaryDateSize && bytes.starts_with(kBinaryDateHead)) {
            std::uint64_t bits = 0;
            for (std::size_t i = 0; i < 8; ++i)
                bits = (bits << 8) | static_cast<unsigned char>(bytes[kBinaryDateHead.size() + i]);
            return std::bit_cast<double>(bits);
        }
    }
    std::int32_t sec = 0;
    std::int32_t usec = 0;
    plist_get_date_val(date, &sec, &usec);
    return sec + usec / 1e6;
}

void appendBigEndian(std::string& bytes, std::uint64_t value, std::size_t size) {
    for (std::size_t i = size; i-- > 0;)
        bytes += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A node libplist reads from a binary plist of one object: `bytes` is "bplist00" and the
// object's bytes; an offset table of one entry and the trailer follow. Null when it refuses.
plist_t nodeFromBinaryObject(std::string bytes) {
    const std::size_t table = bytes.size();
    appendBigEndian(bytes, 8, 1);  // the object's offset, right after the header
    bytes += std::string(6, '\0');
    appendBigEndian(bytes, 1, 1);  // offset size
    appendBigEndian(bytes, 1, 1);  // reference size
    appendBigEndian(bytes, 1, 8);  // objects
    appendBigEndian(bytes, 0, 8);  // the top object
    appendBigEndian(bytes, table, 8);
    plist_t node = nullptr;
    plist_from_bin(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &node);
    return node;
}

plist_t toDateNode(double sinceReferenceDate) {
    const double whole = std::floor(sinceReferenceDate);
    const double micro = std::round((sinceReferenceDate - whole) * 1e6);
    if (whole > std::numeric_limits<std::int32_t>::min() &&
        whole + 1 < std::numeric_limits<std::int32_t>::max())
        return plist_new_date(static_cast<std::int32_t>(whole), static_cast<std::int32_t>(micro));
    std::string object(kBinaryDateHead);
    appendBigEndian(object, std::bit_cast<std::uint64_t>(sinceReferenceDate), 8);
    plist_t node = nodeFromBinaryObject(std::move(object));
    return node ? node : plist_new_date(0, 0);
}

// libplist keeps one 64-bit integer for both signs, marking the values read at or above 2^63
// as unsigned without telling its caller; the mark shows in the binary form (16 bytes instead
// of 8), and a node carrying it is made from that form too.
constexpr std::string_view kBinaryWideIntegerHead = "bplist00\x14";
constexpr std::size_t kBinaryWideIntegerSize = 58;

bool isUnsignedBeyondSigned(plist_t integer) {
    char* raw = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(integer, &raw, &length);
    const std::unique_ptr<char, void (*)(char*)> binary(raw, plist_to_bin_free);
    const std::string_view bytes(raw ? raw : "", raw ? length : 0);
    return bytes.size() == kBinaryWideIntegerSize && bytes.starts_with(kBinaryWideIntegerHead);
}

plist_t toUnsignedNode(std::uint64_t value) {
    std::string object(kBinaryWideIntegerHead);
    appendBigEndian(object, 0, 8);
    appendBigEndian(object, value, 8);
    plist_t node = nodeFromBinaryObject(std::move(object));
    return node ? node : plist_new_uint(value);
}

// Nodes are handed to their container, which then owns them.
plist_t toNode(const PropertyValue& value);

plist_t toDictionaryNode(const PropertyDictionary& dictionary) {
    plist_t node = plist_new_dict();
    for (const auto& [key, value] : dictionary)
        plist_dict_set_item(node, key.c_str(), toNode(value));
    return node;
}

plist_t toNode(const PropertyValue& value) {
    return std::visit(
        [](const auto& v) -> plist_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return plist_new_bool(v ? 1 : 0);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                // Negative values travel through the unsigned API and come back intact.
                return plist_new_uint(static_cast<std::uint64_t>(v));
            } else if constexpr (std::is_same_v<T, std::uint64_t>) {
                return toUnsignedNode(v);
            } else if constexpr (std::is_same_v<T, double>) {
                return plist_new_real(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return plist_new_string(v.c_str());
            } else if constexpr (std::is_same_v<T, PropertyData>) {
                return plist_new_data(reinterpret_cast<const char*>(v.bytes.data()),
                                      v.bytes.size());
            } else if constexpr (std::is_same_v<T, PropertyDate>) {
                return toDateNode(v.sinceReferenceDate);
            } else if constexpr (std::is_same_v<T, PropertyArray>) {
                plist_t array = plist_new_array();
                for (const auto& element : v)
                    plist_array_append_item(array, toNode(element));
                return array;
            } else {
                return toDictionaryNode(v);
            }
        },
        value.storage());
}

// Whether the bytes are text a preferences file can hold: UTF-8 (no stray continuation bytes,
// no overlong forms, no surrogates, nothing beyond U+10FFFF) without a NUL character.
bool isText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead == 0)
            return false;
        std::size_t length = 1;
        char32_t point = lead;
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0F;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1F;
        } else if (lead >= 0x80) {
            return false;  // a continuation byte, an overlong lead or beyond U+10FFFF
        }
        if (length > text.size() - i)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (next & 0x3F);
        }
        if ((length == 3 && (point < 0x800 || (point >= 0xD800 && point <= 0xDFFF))) ||
            (length == 4 && (point < 0x10000 || point > 0x10FFFF)))
            return false;
        i += length;
    }
    return true;
}

// Whether every key and string of libplist's tree is text, also those the dictionary does not
// show (the entries of a key that a dictionary holds twice, kept for the file's next save).
bool holdsOnlyText(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_STRING: {
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return !text || isText(std::string_view(text, length));
        }
        case PLIST_ARRAY: {
            plist_array_iter iter = nullptr;
            plist_array_new_iter(node, &iter);
            bool text = true;
            for (plist_t item = nullptr; iter && text;) {
                plist_array_next_item(node, iter, &item);
                if (!item)
                    break;
                text = holdsOnlyText(item);
            }
            std::free(iter);
            return text;
        }
        case PLIST_DICT: {
            plist_dict_iter iter = nullptr;
            plist_dict_new_iter(node, &iter);
            bool text = true;
            while (iter && text) {
                char* rawKey = nullptr;
                plist_t child = nullptr;
                plist_dict_next_item(node, iter, &rawKey, &child);
                MallocText key(rawKey);
                if (!child)
                    break;
                text = (!key || isText(key.get())) && holdsOnlyText(child);
            }
            std::free(iter);
            return text;
        }
        default:
            return true;
    }
}

std::optional<PropertyValue> fromNode(plist_t node);

PropertyDictionary fromDictionaryNode(plist_t node) {
    PropertyDictionary dictionary;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node, &iter);
    if (!iter)
        return dictionary;
    for (;;) {
        char* rawKey = nullptr;
        plist_t child = nullptr;
        plist_dict_next_item(node, iter, &rawKey, &child);
        if (!child) {
            std::free(rawKey);
            break;
        }
        MallocText key(rawKey);
        if (auto value = fromNode(child); value && key)
            dictionary.emplace(key.get(), std::move(*value));
    }
    std::free(iter);
    return dictionary;
}

std::optional<PropertyValue> fromNode(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t v = 0;
            plist_get_bool_val(node, &v);
            return PropertyValue(v != 0);
        }
        case PLIST_UINT: {
            std::uint64_t v = 0;
            plist_get_uint_val(node, &v);
            if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) &&
                isUnsignedBeyondSigned(node))
                return PropertyValue(v);
            return PropertyValue(static_cast<std::int64_t>(v));
        }
        case PLIST_REAL: {
            double v = 0;
            plist_get_real_val(node, &v);
            return PropertyValue(v);
        }
        case PLIST_STRING: {
            // With its length: libplist's copying accessor aborts the process on a string
            // that holds a NUL character (an XML file can carry one).
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            return PropertyValue(text ? std::string(text, length) : std::string());
        }
        case PLIST_DATA: {
            char* raw = nullptr;
            std::uint64_t length = 0;
            plist_get_data_val(node, &raw, &length);
            MallocText bytes(raw);
            PropertyData data;
            if (bytes)
                data.bytes.assign(bytes.get(), bytes.get() + length);
            return PropertyValue(std::move(data));
        }
        case PLIST_DATE:
            return PropertyValue(PropertyDate{dateValue(node)});
        case PLIST_ARRAY: {
            PropertyArray array;
            array.reserve(plist_array_get_size(node));
            plist_array_iter iter = nullptr;
            plist_array_new_iter(node, &iter);
            for (plist_t item = nullptr; iter;) {
                plist_array_next_item(node, iter, &item);
                if (!item)
                    break;
                if (auto value = fromNode(item))
                    array.push_back(std::move(*value));
            }
            std::free(iter);
            return PropertyValue(std::move(array));
        }
        case PLIST_DICT:
            // Built in place: through a temporary, GCC 12 at -O3 wrongly warns that the
            // moved-from value may be used uninitialized.
            return std::optional<PropertyValue>(std::in_place, fromDictionaryNode(node));
        default:
            return std::nullopt;  // keys, UIDs: nothing the defaults system stores
    }
}

}  // namespace

struct PropertyListDocument::Tree {
    Node root;
};

PropertyListDocument::PropertyListDocument()
    : tree_(std::make_unique<Tree>(Tree{Node(plist_new_dict())})) {}

PropertyListDocument::PropertyListDocument(const PropertyDictionary& dictionary)
    : tree_(std::make_unique<Tree>(Tree{Node(toDictionaryNode(dictionary))})),
      dictionary_(fromDictionaryNode(tree_->root.get())) {}

PropertyListDocument::~PropertyListDocument() = default;
PropertyListDocument::PropertyListDocument(PropertyListDocument&&) noexcept = default;
PropertyListDocument& PropertyListDocument::operator=(PropertyListDocument&&) noexcept = default;

PropertyListDocument::PropertyListDocument(const PropertyListDocument& other)
    : tree_(std::make_unique<Tree>(Tree{Node(plist_copy(other.tree_->root.get()))})),
      dictionary_(other.dictionary_),
      binary_(other.binary_) {}

PropertyListDocument& PropertyListDocument::operator=(const PropertyListDocument& other) {
    if (this != &other)
        *this = PropertyListDocument(other);
    return *this;
}

std::variant<PropertyListDocument, std::string> PropertyListDocument::read(std::string_view bytes) {
    if (bytes.empty())
        return std::string("empty");
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return std::string("larger than 4 GiB");
    if (auto problem = propertyListShapeProblem(bytes))
        return *problem;
    plist_t raw = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raw);
    Node root(raw);
    if (!root)
        return std::string("not a property list");
    if (plist_get_node_type(root.get()) != PLIST_DICT)
        return std::string("its root is not a dictionary");
    // libplist hands over the bytes of a binary file's strings as they are, and writes a
    // string that is not UTF-8 as one it cannot read back, so the first save would make the
    // whole file unreadable; a NUL character the file cannot hold at all. Refused now, the
    // file is set aside intact instead.
    if (!holdsOnlyText(root.get()))
        return std::string("a string that is not text (not UTF-8, or with a NUL character)");
    PropertyListDocument document;
    document.dictionary_ = fromDictionaryNode(root.get());
    document.tree_->root = std::move(root);
    document.binary_ = plist_is_binary(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return document;
}

void PropertyListDocument::set(const std::string& key, const PropertyValue& value) {
    plist_t node = toNode(value);
    plist_dict_set_item(tree_->root.get(), key.c_str(), node);
    dictionary_.insert_or_assign(key, fromNode(node).value_or(value));
}

void PropertyListDocument::remove(const std::string& key) {
    plist_dict_remove_item(tree_->root.get(), key.c_str());
    dictionary_.erase(key);
}

std::string PropertyListDocument::bytes() const {
    char* raw = nullptr;
    std::uint32_t length = 0;
    if (binary_) {
        plist_to_bin(tree_->root.get(), &raw, &length);
        const std::unique_ptr<char, void (*)(char*)> binary(raw, plist_to_bin_free);
        return raw ? std::string(raw, length) : std::string();
    }
    plist_to_xml(tree_->root.get(), &raw, &length);
    const std::unique_ptr<char, void (*)(char*)> xml(raw, plist_to_xml_free);
    return raw ? std::string(raw, length) : std::string();
}

std::variant<PropertyDictionary, std::string> readPropertyList(std::string_view bytes) {
    auto read = PropertyListDocument::read(bytes);
    if (auto* problem = std::get_if<std::string>(&read))
        return std::move(*problem);
    return std::get<PropertyListDocument>(read).dictionary();
}

std::optional<PropertyDictionary> parsePropertyList(std::string_view bytes) {
    auto read = readPropertyList(bytes);
    if (auto* dictionary = std::get_if<PropertyDictionary>(&read))
        return std::move(*dictionary);
    return std::nullopt;
}

std::string toXmlPropertyList(const PropertyDictionary& dictionary) {
    return PropertyListDocument(dictionary).bytes();
}

std::optional<std::string> xmlRepresentationProblem(const PropertyValue& value) {
    if (const auto* text = value.get<std::string>()) {
        if (text->find('\0') != std::string::npos)
            return "a NUL character, which the preferences file cannot hold";
    } else if (const auto* date = value.get<PropertyDate>()) {
        using namespace std::chrono;
        constexpr sys_days kReference{year{2001} / 1 / 1};
        constexpr double kFirst = double((sys_days{year{1} / 1 / 1} - kReference) / 1s);
        constexpr double kEnd = double((sys_days{year{10000} / 1 / 1} - kReference) / 1s);
        const double at = date->sinceReferenceDate;
        if (!(at >= kFirst && at < kEnd))
            return "a date outside the years 1 to 9999, which the preferences file cannot hold";
        if (at != std::floor(at))
            return "a date with a fraction of a second; the preferences file keeps whole seconds";
    }
    return std::nullopt;
}

}  // namespace tuckly::sim
