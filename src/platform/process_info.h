#pragma once

#include <sys/types.h>

namespace tuckly {

// The app's own process (NSProcessInfo processInfo).
class ProcessInfo {
  public:
    virtual ~ProcessInfo() = default;
    virtual pid_t processIdentifier() const = 0;
};

}  // namespace tuckly
