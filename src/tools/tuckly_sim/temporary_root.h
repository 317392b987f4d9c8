#pragma once

// A fresh folder standing for the disk when no --root is given; removed with everything in it
// at the end of the run.

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace tuckly::tool {

class TemporaryRoot {
  public:
    TemporaryRoot() {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "tuckly-sim-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder in " +
                                     fs::temp_directory_path().string());
        path_ = pattern;
    }
    ~TemporaryRoot() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryRoot(const TemporaryRoot&) = delete;
    TemporaryRoot& operator=(const TemporaryRoot&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace tuckly::tool
