// The port contracts against the AppKit adapters, on the Mac that runs the tests: a user-defaults
// suite and a preferences domain of the test's own (removed afterwards), and a scratch folder in
// the temporary folder.

#import <CoreFoundation/CoreFoundation.h>
#import <Foundation/Foundation.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "contract_backend.h"
#include "mac/conversions_objc.h"
#include "mac/mac_bundle.h"
#include "mac/mac_dispatch.h"
#include "mac/mac_file_manager.h"
#include "mac/mac_images.h"
#include "mac/mac_localization.h"
#include "mac/mac_notification_center.h"
#include "mac/mac_preferences.h"
#include "mac/mac_process_launcher.h"
#include "mac/mac_text_metrics.h"
#include "mac/mac_user_defaults.h"

namespace tuckly::contract {
namespace {

namespace fs = std::filesystem;

std::string uniqueName(const char* stem) {
    static int counter = 0;
    return std::string(stem) + "." + std::to_string(getpid()) + "." + std::to_string(++counter);
}

class MacContractBackend final : public ContractBackend {
  public:
    MacContractBackend()
        : suiteName_(uniqueName("com.quillmoor.tuckly.contract")),
          preferencesDomain_(uniqueName("com.quillmoor.tuckly.contract-preferences")),
          userDefaults_(suiteName_) {
        std::string pattern = (fs::temp_directory_path() / "tuckly-contract-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a scratch folder under " + pattern);
        // The canonical path: /var/folders is a link to /private/var/folders.
        scratch_ = fs::canonical(pattern).string();
    }

    ~MacContractBackend() override {
        @autoreleasepool {
            [[NSUserDefaults standardUserDefaults]
                removePersistentDomainForName:mac::toNSString(suiteName_)];
            const std::vector<std::string> seeded = std::move(seededKeys_);
            for (const std::string& key : seeded)
                seedPreference(key, std::nullopt);
        }
        std::error_code ignored;
        fs::remove_all(scratch_, ignored);
    }

    UserDefaults& userDefaults() override { return userDefaults_; }
    // Registered defaults live in this process, so only another process could show that they
    // are not stored; the contract tests do not start one.
    std::unique_ptr<UserDefaults> relaunchedUserDefaults() override { return nullptr; }

    Dispatch& dispatch() override { return dispatch_; }
    FileManager& fileManager() override { return fileManager_; }
    Bundle& bundle() override { return bundle_; }
    Localization& localization() override { return localization_; }
    NotificationCenter& notificationCenter() override { return notificationCenter_; }
    ProcessLauncher& processLauncher() override { return processLauncher_; }
    Preferences& preferences() override { return preferences_; }
    TextMetrics& textMetrics() override { return textMetrics_; }
    Images& images() override { return images_; }

    bool runMainUntil(const std::function<bool()>& done, Duration limit) override {
        const TimePoint deadline = dispatch_.now() + limit;
        while (!done() && dispatch_.now() < deadline) {
            @autoreleasepool {
                [[NSRunLoop currentRunLoop] runMode:NSDefaultRunLoopMode
                                         beforeDate:[NSDate dateWithTimeIntervalSinceNow:0.005]];
            }
        }
        return done();
    }

    std::string scratchFolder() override { return scratch_; }
    void writeFile(const std::string& path, const std::string& contents) override {
        std::ofstream(path, std::ios::binary) << contents;
    }
    std::optional<std::string> readFile(const std::string& path) override {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void makeFolder(const std::string& path) override {
        std::error_code ignored;
        fs::create_directories(path, ignored);
    }

    std::string preferencesDomain() override { return preferencesDomain_; }
    void seedPreference(const std::string& key, std::optional<PropertyValue> value) override {
        @autoreleasepool {
            id object = value ? mac::toObjc(*value) : nil;
            CFStringRef domain = (__bridge CFStringRef)mac::toNSString(preferencesDomain_);
            CFPreferencesSetValue((__bridge CFStringRef)mac::toNSString(key),
                                  (__bridge CFPropertyListRef)object, domain,
                                  kCFPreferencesCurrentUser, kCFPreferencesCurrentHost);
            CFPreferencesSynchronize(domain, kCFPreferencesCurrentUser, kCFPreferencesCurrentHost);
        }
        seededKeys_.push_back(key);
    }

  private:
    std::string suiteName_;
    std::string preferencesDomain_;
    std::string scratch_;
    std::vector<std::string> seededKeys_;
    mac::MacUserDefaults userDefaults_;
    mac::MacDispatch dispatch_;
    mac::MacFileManager fileManager_;
    mac::MacBundle bundle_;
    mac::MacLocalization localization_;
    mac::MacNotificationCenter notificationCenter_;
    mac::MacProcessLauncher processLauncher_;
    mac::MacPreferences preferences_;
    mac::MacTextMetrics textMetrics_;
    mac::MacImages images_;
};

}  // namespace

std::unique_ptr<ContractBackend> makeContractBackend() {
    return std::make_unique<MacContractBackend>();
}

}  // namespace tuckly::contract
