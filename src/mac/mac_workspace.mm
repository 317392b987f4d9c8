#include "mac/mac_workspace.h"

#import <AppKit/AppKit.h>
#import <Foundation/Foundation.h>

#include <atomic>

#include "mac/conversions_objc.h"

namespace {

// Tells this observer's registrations apart from any other of the workspace's key paths.
char kRunningApplicationsContext;
NSString* const kRunningApplicationsKeyPath = @"runningApplications";

}  // namespace

// Forwards the workspace's key-value notifications to the port's task, on whatever thread the
// change is reported, until stopped.
@interface TKRunningApplicationsObserver : NSObject
- (instancetype)initWithTask:(tuckly::Task)task;
- (void)stop;
@end

@implementation TKRunningApplicationsObserver {
    tuckly::Task _task;
    std::atomic<bool> _active;
}

- (instancetype)initWithTask:(tuckly::Task)task {
    self = [super init];
    if (self) {
        _task = std::move(task);
        _active.store(true);
    }
    return self;
}

- (void)stop {
    _active.store(false);
}

- (void)observeValueForKeyPath:(NSString*)keyPath
                      ofObject:(id)object
                        change:(NSDictionary<NSKeyValueChangeKey, id>*)change
                       context:(void*)context {
    if (context != &kRunningApplicationsContext) {
        [super observeValueForKeyPath:keyPath ofObject:object change:change context:context];
        return;
    }
    if (_active.load())
        _task();
}

@end

namespace tuckly::mac {

namespace {

RunningApplication snapshot(NSRunningApplication* app) {
    RunningApplication snapshot;
    snapshot.pid = app.processIdentifier;
    snapshot.bundleIdentifier = toOptionalString(app.bundleIdentifier);
    snapshot.localizedName = toOptionalString(app.localizedName);
    snapshot.executablePath = toOptionalString(app.executableURL.path);
    snapshot.bundlePath = toOptionalString(app.bundleURL.path);
    snapshot.activationPolicy = activationPolicyFromRaw(static_cast<long>(app.activationPolicy));
    snapshot.isTerminated = app.terminated == YES;
    // Never app.icon: reading it loads the icon.
    snapshot.icon = applicationIconFor(snapshot);
    return snapshot;
}

std::vector<RunningApplication> snapshots(NSArray<NSRunningApplication*>* apps) {
    std::vector<RunningApplication> list;
    list.reserve(apps.count);
    for (NSRunningApplication* app in apps)
        list.push_back(snapshot(app));
    return list;
}

class RunningApplicationsObservation final : public ObservationToken {
  public:
    explicit RunningApplicationsObservation(TKRunningApplicationsObserver* observer)
        : observer_(observer) {}
    ~RunningApplicationsObservation() override {
        // A change being reported on another thread right now ends without calling the task.
        [observer_ stop];
        [[NSWorkspace sharedWorkspace] removeObserver:observer_
                                           forKeyPath:kRunningApplicationsKeyPath
                                              context:&kRunningApplicationsContext];
    }

  private:
    TKRunningApplicationsObserver* observer_;
};

}  // namespace

std::vector<RunningApplication> MacWorkspace::runningApplications() {
    @autoreleasepool {
        return snapshots([NSWorkspace sharedWorkspace].runningApplications);
    }
}

std::vector<RunningApplication> MacWorkspace::runningApplicationsWithBundleIdentifier(
    const std::string& bundleIdentifier) {
    @autoreleasepool {
        return snapshots([NSRunningApplication
            runningApplicationsWithBundleIdentifier:toNSString(bundleIdentifier)]);
    }
}

std::unique_ptr<ObservationToken> MacWorkspace::observeRunningApplications(Task onChange) {
    @autoreleasepool {
        TKRunningApplicationsObserver* observer =
            [[TKRunningApplicationsObserver alloc] initWithTask:std::move(onChange)];
        [[NSWorkspace sharedWorkspace] addObserver:observer
                                        forKeyPath:kRunningApplicationsKeyPath
                                           options:0
                                           context:&kRunningApplicationsContext];
        return std::make_unique<RunningApplicationsObservation>(observer);
    }
}

void MacWorkspace::openApplication(const std::string& path, bool createsNewApplicationInstance,
                                   std::function<void(bool opened)> completion) {
    @autoreleasepool {
        NSWorkspaceOpenConfiguration* configuration = [NSWorkspaceOpenConfiguration configuration];
        configuration.createsNewApplicationInstance = createsNewApplicationInstance ? YES : NO;
        void (^handler)(NSRunningApplication*, NSError*) = nil;
        if (completion) {
            handler = ^(NSRunningApplication* _Nullable, NSError* _Nullable error) {
              completion(error == nil);
            };
        }
        [[NSWorkspace sharedWorkspace] openApplicationAtURL:[NSURL fileURLWithPath:toNSString(path)]
                                              configuration:configuration
                                          completionHandler:handler];
    }
}

void MacWorkspace::recycle(const std::vector<std::string>& paths,
                           std::function<void(std::optional<PlatformError>)> completion) {
    @autoreleasepool {
        NSMutableArray<NSURL*>* urls = [NSMutableArray arrayWithCapacity:paths.size()];
        for (const auto& path : paths)
            [urls addObject:[NSURL fileURLWithPath:toNSString(path)]];
        void (^handler)(NSDictionary<NSURL*, NSURL*>*, NSError*) = nil;
        if (completion) {
            handler = ^(NSDictionary<NSURL*, NSURL*>* _Nonnull, NSError* _Nullable error) {
              completion(error == nil ? std::nullopt
                                      : std::optional<PlatformError>(toPlatformError(error)));
            };
        }
        [[NSWorkspace sharedWorkspace] recycleURLs:urls completionHandler:handler];
    }
}

void MacWorkspace::openURL(const std::string& url) {
    @autoreleasepool {
        // URLWithString: answers nil for text that is no URL; there is nothing to open then.
        NSURL* address = [NSURL URLWithString:toNSString(url)];
        if (address != nil)
            [[NSWorkspace sharedWorkspace] openURL:address];
    }
}

}  // namespace tuckly::mac
