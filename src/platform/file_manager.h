#pragma once

// NSFileManager, over absolute paths of the (real or simulated) disk.

#include <optional>
#include <string>

#include "platform/error.h"

namespace tuckly {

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
};

}  // namespace tuckly
