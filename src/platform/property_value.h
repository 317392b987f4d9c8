#pragma once

// A property-list value: what the user defaults store and the Control Center preferences hold.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tuckly {

class PropertyValue;
using PropertyArray = std::vector<PropertyValue>;
using PropertyDictionary = std::map<std::string, PropertyValue>;

struct PropertyData {
    std::vector<std::uint8_t> bytes;
    friend bool operator==(const PropertyData&, const PropertyData&) = default;
};

// A point in time, in seconds since 2001-01-01 00:00:00 UTC, as property lists store dates.
struct PropertyDate {
    double sinceReferenceDate = 0;
    friend bool operator==(const PropertyDate&, const PropertyDate&) = default;
};

class PropertyValue {
  public:
    // An integer is a std::int64_t unless it is 2^63 or more, which a property list holds too:
    // only those are a std::uint64_t, so that equal numbers always compare equal.
    using Storage = std::variant<bool, std::int64_t, std::uint64_t, double, std::string,
                                 PropertyData, PropertyDate, PropertyArray, PropertyDictionary>;

    PropertyValue() : storage_(false) {}
    PropertyValue(bool v) : storage_(v) {}
    PropertyValue(int v) : storage_(std::int64_t{v}) {}
    PropertyValue(std::int64_t v) : storage_(v) {}
    PropertyValue(std::uint64_t v) : storage_(integerStorage(v)) {}
    PropertyValue(double v) : storage_(v) {}
    PropertyValue(const char* v) : storage_(std::string(v)) {}
    PropertyValue(std::string v) : storage_(std::move(v)) {}
    PropertyValue(PropertyData v) : storage_(std::move(v)) {}
    PropertyValue(PropertyDate v) : storage_(v) {}
    PropertyValue(PropertyArray v) : storage_(std::move(v)) {}
    PropertyValue(PropertyDictionary v) : storage_(std::move(v)) {}

    template <class T>
    bool is() const {
        return std::holds_alternative<T>(storage_);
    }
    template <class T>
    const T* get() const {
        return std::get_if<T>(&storage_);
    }
    const Storage& storage() const { return storage_; }

    friend bool operator==(const PropertyValue&, const PropertyValue&) = default;

  private:
    static Storage integerStorage(std::uint64_t v) {
        if (v <= static_cast<std::uint64_t>(INT64_MAX))
            return static_cast<std::int64_t>(v);
        return v;
    }

    Storage storage_;
};

}  // namespace tuckly
