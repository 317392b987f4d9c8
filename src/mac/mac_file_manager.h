#pragma once

// FileManager over NSFileManager defaultManager, NSHomeDirectory() and stat(2).

#include "platform/file_manager.h"

namespace tuckly::mac {

class MacFileManager final : public FileManager {
  public:
    bool fileExists(const std::string& path) override;
    std::string homeDirectory() override;
    std::optional<PlatformError> trashItem(const std::string& path) override;
    std::optional<PlatformError> copyItem(const std::string& from, const std::string& to) override;
    std::optional<PlatformError> moveItem(const std::string& from, const std::string& to) override;
    std::optional<PlatformError> removeItem(const std::string& path) override;
    std::optional<FileIdentity> fileIdentity(const std::string& path) override;
};

}  // namespace tuckly::mac
