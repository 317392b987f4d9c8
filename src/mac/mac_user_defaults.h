#pragma once

// UserDefaults over NSUserDefaults. The typed reads are NSUserDefaults' own.

#include <memory>
#include <optional>
#include <string>

#include "platform/user_defaults.h"

namespace tuckly::mac {

class MacUserDefaults final : public UserDefaults {
  public:
    // None: standardUserDefaults. A name: initWithSuiteName:, a domain of its own (for tests).
    explicit MacUserDefaults(std::optional<std::string> suiteName = std::nullopt);
    ~MacUserDefaults() override;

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
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tuckly::mac
