#pragma once

#include <string>

namespace tuckly {

// NSLog. Safe from any thread.
class SystemLog {
  public:
    virtual ~SystemLog() = default;
    virtual void log(const std::string& message) = 0;
};

}  // namespace tuckly
