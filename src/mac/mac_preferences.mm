#include "mac/mac_preferences.h"

#import <CoreFoundation/CoreFoundation.h>
#import <Foundation/Foundation.h>

#include "mac/conversions_objc.h"
#include "mac/scoped_cf.h"

namespace tuckly::mac {

namespace {

CFStringRef userName(PreferencesUser user) {
    switch (user) {
        case PreferencesUser::currentUser:
            return kCFPreferencesCurrentUser;
        case PreferencesUser::anyUser:
            return kCFPreferencesAnyUser;
    }
    return kCFPreferencesCurrentUser;
}

CFStringRef hostName(PreferencesHost host) {
    switch (host) {
        case PreferencesHost::currentHost:
            return kCFPreferencesCurrentHost;
        case PreferencesHost::anyHost:
            return kCFPreferencesAnyHost;
    }
    return kCFPreferencesCurrentHost;
}

}  // namespace

std::optional<PropertyValue> MacPreferences::copyValue(const std::string& key,
                                                       const std::string& application,
                                                       PreferencesUser user, PreferencesHost host) {
    @autoreleasepool {
        NSString* keyName = toNSString(key);
        NSString* applicationID = toNSString(application);
        ScopedCFTypeRef<CFPropertyListRef> value(CFPreferencesCopyValue(
            (__bridge CFStringRef)keyName, (__bridge CFStringRef)applicationID, userName(user),
            hostName(host)));
        if (!value.get())
            return std::nullopt;
        return fromObjc((__bridge id)value.get());
    }
}

}  // namespace tuckly::mac
