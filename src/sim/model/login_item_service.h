#pragma once

// The login items of the simulated Mac: what SMAppService registers, kept on the sandbox disk
// as the system keeps its background-task database, so that a registration survives the
// simulator's restart with the same root. One property list,
// /private/var/db/com.apple.backgroundtaskmanagement/BackgroundItems.plist, holds an entry per
// app identifier: {"status": "enabled"} or {"status": "requiresApproval"}; an app without an
// entry is not registered.
//
// The file goes through the same store as the defaults domains: every write is atomic, a file
// that cannot be parsed is set aside with a log line and reads as empty (nothing registered),
// a failed write is logged and changes nothing. An entry that is not understood reads as not
// registered and is logged once. Safe from any thread.

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/login_items.h"
#include "sim/defaults/defaults_domain.h"

namespace tuckly::sim {

inline constexpr const char* kLoginItemDatabase =
    "/private/var/db/com.apple.backgroundtaskmanagement/BackgroundItems.plist";

class LoginItemService {
  public:
    // root: the real folder standing for the disk; log receives the system's lines.
    LoginItemService(const std::filesystem::path& root,
                     std::function<void(const std::string&)> log);

    LoginItemStatus status(const std::string& identifier) const;
    // False (and a log line) when the database could not be written; the old state stays.
    bool setStatus(const std::string& identifier, LoginItemStatus status);

  private:
    std::function<void(const std::string&)> log_;
    DefaultsDomain file_;
    mutable std::mutex mutex_;
    mutable std::optional<std::string> reported_;  // the last entry logged as not understood
};

}  // namespace tuckly::sim
