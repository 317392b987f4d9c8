#pragma once

// NSUserDefaults standardUserDefaults of one app process: the machine's persistent domain of
// the app, under a registration layer that lives as long as the process and is never written.
// The typed reads convert as the platform does:
//   integerForKey: an integer as is; a real truncated toward zero; a bool as 0/1; a string
//                  holding a number (after trimming white space) as that number; else 0.
//   boolForKey:    a bool as is; a number true when not zero; a string true when it is "YES"
//                  or "true" (any case) or a non-zero number; else false.
//   dictionaryForKey / stringArrayForKey: only a dictionary / an array of nothing but strings.

#include <mutex>

#include "platform/user_defaults.h"
#include "sim/defaults/defaults_domain.h"

namespace tuckly::sim {

class SimUserDefaults final : public UserDefaults {
  public:
    explicit SimUserDefaults(DefaultsDomain& domain) : domain_(domain) { domain_.processStarted(); }

    std::optional<PropertyValue> objectForKey(const std::string& key) override;
    std::optional<PropertyDictionary> dictionaryForKey(const std::string& key) override;
    std::optional<std::vector<std::string>> stringArrayForKey(const std::string& key) override;
    std::int64_t integerForKey(const std::string& key) override;
    bool boolForKey(const std::string& key) override;

    void setObject(const PropertyValue& value, const std::string& key) override;
    void setInteger(std::int64_t value, const std::string& key) override;
    void setBool(bool value, const std::string& key) override;
    void removeObject(const std::string& key) override;
    void registerDefaults(const PropertyDictionary& defaults) override;

  private:
    DefaultsDomain& domain_;
    std::mutex mutex_;
    PropertyDictionary registered_;
};

// The conversions of the typed reads, for any value.
std::int64_t integerValue(const PropertyValue& value);
bool boolValue(const PropertyValue& value);

}  // namespace tuckly::sim
