#pragma once

// The port contracts: tables of behaviour that every backend must show, written against the
// port interfaces alone and asserting what macOS does. Each backend supplies its ports through
// this factory: the simulated macOS on Linux (sim_contract_backend.cpp), the AppKit adapters on
// a Mac (mac_contract_backend.mm). When the sim and a contract disagree, the sim is wrong.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/bundle.h"
#include "platform/dispatch.h"
#include "platform/file_manager.h"
#include "platform/image.h"
#include "platform/localization.h"
#include "platform/notification_center.h"
#include "platform/preferences.h"
#include "platform/process_launcher.h"
#include "platform/text_metrics.h"
#include "platform/user_defaults.h"

namespace tuckly::contract {

class ContractBackend {
  public:
    virtual ~ContractBackend() = default;

    // A user-defaults domain of this backend instance alone, empty at first.
    virtual UserDefaults& userDefaults() = 0;
    // The same domain as the app's next launch finds it (a new process: no registered
    // defaults). Null when the backend cannot start another process for it.
    virtual std::unique_ptr<UserDefaults> relaunchedUserDefaults() = 0;

    virtual Dispatch& dispatch() = 0;
    virtual FileManager& fileManager() = 0;
    virtual Bundle& bundle() = 0;
    virtual Localization& localization() = 0;
    virtual NotificationCenter& notificationCenter() = 0;
    virtual ProcessLauncher& processLauncher() = 0;
    virtual Preferences& preferences() = 0;
    virtual TextMetrics& textMetrics() = 0;
    virtual Images& images() = 0;

    // Runs the main thread's run loop (main queue and timers) until done() holds or `limit`
    // has passed on the dispatch clock. True when done() holds. Call from the main thread.
    virtual bool runMainUntil(const std::function<bool()>& done, Duration limit) = 0;

    // An empty folder on the backend's disk, as the FileManager and child processes name it,
    // removed with the backend; and plain file access to it for the tests.
    virtual std::string scratchFolder() = 0;
    virtual void writeFile(const std::string& path, const std::string& contents) = 0;
    virtual std::optional<std::string> readFile(const std::string& path) = 0;
    virtual void makeFolder(const std::string& path) = 0;

    // A preferences domain the tests may write, for the current user on the current host, and
    // a way to write it (none removes the key).
    virtual std::string preferencesDomain() = 0;
    virtual void seedPreference(const std::string& key, std::optional<PropertyValue> value) = 0;
};

std::unique_ptr<ContractBackend> makeContractBackend();

}  // namespace tuckly::contract
