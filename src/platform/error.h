#pragma once

#include <string>

namespace tuckly {

// An NSError as the app uses it: only its localized description is ever shown or logged.
struct PlatformError {
    std::string localizedDescription;
};

}  // namespace tuckly
