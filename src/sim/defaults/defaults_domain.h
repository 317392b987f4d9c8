#pragma once

// One persistent user-defaults domain of the simulated Mac: a real property-list file
// (<home>/Library/Preferences/<domain>.plist in the sandbox). Reads answer from the file as it
// was last parsed, and the file is parsed again only when it changed (its identity, size or
// times differ, or it changed too recently for its times to tell), so a change or deletion
// from outside (the "defaults" tool) is still seen at once while a large file costs one parse,
// not one per read. Every write is immediate and atomic (a temporary file renamed over the old
// one) and keeps every value it was not asked to change exactly as it was read.
//
// Nothing of the user's is ever destroyed:
// - a file that cannot be parsed is moved aside to "<name>.plist.corrupt-<n>", a line is
//   logged, and the domain reads as empty;
// - something that is no readable file (a folder, say) is left where it is: the domain reads as
//   empty, writes fail, and each process that reads the domain logs the problem once;
// - a locked file (one without its owner's write permission) is never replaced: writes fail.
// A failed write is logged and changes nothing. Safe from any thread.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/property_value.h"

namespace tuckly::sim {

class PropertyListDocument;

class DefaultsDomain {
  public:
    // file: the real file; shownPath: the path the log names (the simulated one). log receives
    // one line for each corrupted file set aside, each unusable file and each failed write.
    DefaultsDomain(std::filesystem::path file, std::string shownPath,
                   std::function<void(const std::string&)> log);
    ~DefaultsDomain();

    const std::filesystem::path& file() const { return file_; }

    PropertyDictionary read() const;
    std::optional<PropertyValue> value(const std::string& key) const;
    // The file as it is, without setting a corrupt one aside: none when it cannot be read or
    // parsed, an empty dictionary when it is absent.
    std::optional<PropertyDictionary> peek() const;
    // False (and a log line) when the file could not be written; the old file is then intact.
    bool set(const std::string& key, const PropertyValue& value);
    bool remove(const std::string& key);
    // Replaces the whole domain (seeding a new desktop).
    bool replace(const PropertyDictionary& dictionary);

    // A new process has started using the domain: a file that stays unusable is reported to
    // it again.
    void processStarted();

  private:
    struct Snapshot;
    // The file's state, parsed again only when it changed; with mutex_ held.
    const Snapshot& current() const;
    // current(), after setting aside a file that cannot be parsed and reporting an unusable
    // one; with mutex_ held.
    const Snapshot& settled() const;
    // Writes the document and keeps it as the snapshot; false (and a log line) on failure.
    bool store(PropertyListDocument document) const;
    // Moves an unparsable file aside; what went wrong when it could not be moved.
    std::optional<std::string> setAside(const std::string& problem) const;

    std::filesystem::path file_;
    std::string shownPath_;
    std::function<void(const std::string&)> log_;
    mutable std::mutex mutex_;
    mutable std::unique_ptr<Snapshot> snapshot_;
};

}  // namespace tuckly::sim
