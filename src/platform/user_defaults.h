#pragma once

// NSUserDefaults standardUserDefaults: the app's persistent domain over a registration layer
// that is never persisted. The typed reads follow the platform's conversion rules.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/property_value.h"

namespace tuckly {

class UserDefaults {
  public:
    virtual ~UserDefaults() = default;

    virtual std::optional<PropertyValue> objectForKey(const std::string& key) = 0;
    // Nothing when absent or not a dictionary.
    virtual std::optional<PropertyDictionary> dictionaryForKey(const std::string& key) = 0;
    // Nothing when absent or not an array of strings.
    virtual std::optional<std::vector<std::string>> stringArrayForKey(const std::string& key) = 0;
    // 0 / false when absent and not registered.
    virtual std::int64_t integerForKey(const std::string& key) = 0;
    virtual bool boolForKey(const std::string& key) = 0;

    virtual void setObject(const PropertyValue& value, const std::string& key) = 0;
    virtual void setInteger(std::int64_t value, const std::string& key) = 0;
    virtual void setBool(bool value, const std::string& key) = 0;
    virtual void removeObject(const std::string& key) = 0;
    virtual void registerDefaults(const PropertyDictionary& defaults) = 0;
};

}  // namespace tuckly
