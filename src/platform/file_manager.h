#pragma once

// NSFileManager, over absolute paths of the (real or simulated) disk.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/error.h"

namespace tuckly {

// What tells one item on disk from another whatever path reaches it (through links, in another
// letter case, through the data volume): its volume and its file number.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

class FileManager {
  public:
    virtual ~FileManager() = default;
    virtual bool fileExists(const std::string& path) = 0;
    // NSHomeDirectory(), without a trailing slash.
    virtual std::string homeDirectory() = 0;
    // trashItemAtURL:resultingItemURL:error: and copyItemAtURL:toURL:error:; none on success.
    virtual std::optional<PlatformError> trashItem(const std::string& path) = 0;
    virtual std::optional<PlatformError> copyItem(const std::string& from,
                                                  const std::string& to) = 0;
    // moveItemAtURL:toURL:error: and removeItemAtURL:error:; none on success.
    virtual std::optional<PlatformError> moveItem(const std::string& from,
                                                  const std::string& to) = 0;
    virtual std::optional<PlatformError> removeItem(const std::string& path) = 0;
    // The item's device and file number as stat(2) gives them (links followed); none when
    // nothing is there.
    virtual std::optional<FileIdentity> fileIdentity(const std::string& path) = 0;
};

}  // namespace tuckly
