#include "mac/mac_notification_center.h"

#import <Foundation/Foundation.h>

#include <atomic>

#include "mac/conversions_objc.h"

// A notification's object must be an Objective-C object, while the port's object is any
// address: posts wrap it in this box and observers unwrap it.
@interface TKNotificationObject : NSObject
- (instancetype)initWithAddress:(const void*)address;
@property(nonatomic, readonly) const void* address;
@end

@implementation TKNotificationObject
- (instancetype)initWithAddress:(const void*)address {
    self = [super init];
    if (self)
        _address = address;
    return self;
}
@end

namespace tuckly::mac {

namespace {

// The address a notification names: the boxed address of a post made through this port, or the
// identity of an object some other code posted.
const void* addressOf(id object) {
    if ([object isKindOfClass:[TKNotificationObject class]]) {
        TKNotificationObject* box = object;
        return box.address;
    }
    return (__bridge const void*)object;
}

class NotificationObservation final : public ObservationToken {
  public:
    NotificationObservation(id<NSObject> observer, std::shared_ptr<std::atomic<bool>> active)
        : observer_(observer), active_(std::move(active)) {}
    ~NotificationObservation() override {
        // A post already under way on another thread, or one whose earlier observer ended this
        // one, skips the block from now on.
        active_->store(false);
        [[NSNotificationCenter defaultCenter] removeObserver:observer_];
    }

  private:
    id<NSObject> observer_;
    std::shared_ptr<std::atomic<bool>> active_;
};

}  // namespace

std::unique_ptr<ObservationToken> MacNotificationCenter::addObserver(
    const std::string& name, std::function<void(const void* object)> handler) {
    @autoreleasepool {
        auto active = std::make_shared<std::atomic<bool>>(true);
        auto receiver = std::make_shared<std::function<void(const void*)>>(std::move(handler));
        id<NSObject> observer = [[NSNotificationCenter defaultCenter]
            addObserverForName:toNSString(name)
                        object:nil
                         queue:nil
                    usingBlock:^(NSNotification* notification) {
                      if (active->load())
                          (*receiver)(addressOf(notification.object));
                    }];
        return std::make_unique<NotificationObservation>(observer, std::move(active));
    }
}

void MacNotificationCenter::post(const std::string& name, const void* object) {
    @autoreleasepool {
        id boxed = object != nullptr ? [[TKNotificationObject alloc] initWithAddress:object] : nil;
        [[NSNotificationCenter defaultCenter] postNotificationName:toNSString(name) object:boxed];
    }
}

}  // namespace tuckly::mac
