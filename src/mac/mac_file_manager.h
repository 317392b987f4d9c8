#pragma once

// FileManager over NSFileManager defaultManager and NSHomeDirectory().

#include "platform/file_manager.h"

namespace tuckly::mac {

class MacFileManager final : public FileManager {
  public:
    bool fileExists(const std::string& path) override;
    std::string homeDirectory() override;
    std::optional<PlatformError> trashItem(const std::string& path) override;
    std::optional<PlatformError> copyItem(const std::string& from, const std::string& to) override;
};

}  // namespace tuckly::mac
