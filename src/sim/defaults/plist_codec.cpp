#include "sim/defaults/plist_codec.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <type_traits>
#include <variant>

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

struct XmlDeleter {
    void operator()(char* xml) const { plist_to_xml_free(xml); }
};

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
            } else if constexpr (std::is_same_v<T, double>) {
                return plist_new_real(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return plist_new_string(v.c_str());
            } else if constexpr (std::is_same_v<T, PropertyData>) {
                return plist_new_data(reinterpret_cast<const char*>(v.bytes.data()),
                                      v.bytes.size());
            } else if constexpr (std::is_same_v<T, PropertyDate>) {
                const double whole = std::floor(v.sinceReferenceDate);
                const double micro = std::round((v.sinceReferenceDate - whole) * 1e6);
                return plist_new_date(static_cast<std::int32_t>(whole),
                                      static_cast<std::int32_t>(micro));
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

std::optional<PropertyValue> fromNode(plist_t node);

std::optional<PropertyDictionary> fromDictionaryNode(plist_t node) {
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
            return PropertyValue(static_cast<std::int64_t>(v));
        }
        case PLIST_REAL: {
            double v = 0;
            plist_get_real_val(node, &v);
            return PropertyValue(v);
        }
        case PLIST_STRING: {
            char* raw = nullptr;
            plist_get_string_val(node, &raw);
            MallocText text(raw);
            return PropertyValue(std::string(text ? text.get() : ""));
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
        case PLIST_DATE: {
            std::int32_t sec = 0;
            std::int32_t usec = 0;
            plist_get_date_val(node, &sec, &usec);
            return PropertyValue(PropertyDate{sec + usec / 1e6});
        }
        case PLIST_ARRAY: {
            PropertyArray array;
            const std::uint32_t size = plist_array_get_size(node);
            for (std::uint32_t i = 0; i < size; ++i) {
                if (auto value = fromNode(plist_array_get_item(node, i)))
                    array.push_back(std::move(*value));
            }
            return PropertyValue(std::move(array));
        }
        case PLIST_DICT:
            return PropertyValue(*fromDictionaryNode(node));
        default:
            return std::nullopt;  // keys, UIDs: nothing the defaults system stores
    }
}

}  // namespace

std::optional<PropertyDictionary> parsePropertyList(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    plist_t raw = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raw);
    Node root(raw);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        return std::nullopt;
    return fromDictionaryNode(root.get());
}

std::string toXmlPropertyList(const PropertyDictionary& dictionary) {
    Node root(toDictionaryNode(dictionary));
    char* raw = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root.get(), &raw, &length);
    std::unique_ptr<char, XmlDeleter> xml(raw);
    return xml ? std::string(xml.get(), length) : std::string();
}

}  // namespace tuckly::sim
