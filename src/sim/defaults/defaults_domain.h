#pragma once

// One persistent user-defaults domain of the simulated Mac: a real property-list file
// (<home>/Library/Preferences/<domain>.plist in the sandbox). Every read looks at the file as it
// is now, so a change or deletion from outside (the "defaults" tool) is seen at once; every
// write is immediate and atomic (a temporary file renamed over the old one).
//
// A file that cannot be parsed is never destroyed: it is moved aside to
// "<name>.plist.corrupt-<n>", a line is logged, and the domain reads as empty. Safe from any
// thread.

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/property_value.h"

namespace tuckly::sim {

class DefaultsDomain {
  public:
    // file: the real file; shownPath: the path the log names (the simulated one). log receives
    // one line for each corrupted file set aside and each failed write.
    DefaultsDomain(std::filesystem::path file, std::string shownPath,
                   std::function<void(const std::string&)> log);

    const std::filesystem::path& file() const { return file_; }

    PropertyDictionary read() const;
    std::optional<PropertyValue> value(const std::string& key) const;
    // False (and a log line) when the file could not be written; the old file is then intact.
    bool set(const std::string& key, const PropertyValue& value);
    bool remove(const std::string& key);
    // Replaces the whole domain (seeding a new desktop).
    bool replace(const PropertyDictionary& dictionary);

  private:
    PropertyDictionary load() const;  // with mutex_ held
    bool store(const PropertyDictionary& dictionary) const;
    void setAside() const;

    std::filesystem::path file_;
    std::string shownPath_;
    std::function<void(const std::string&)> log_;
    mutable std::mutex mutex_;
};

}  // namespace tuckly::sim
