#include "mac/mac_user_defaults.h"

#import <Foundation/Foundation.h>

#include "mac/conversions_objc.h"

namespace tuckly::mac {

struct MacUserDefaults::Impl {
    // nil only when initWithSuiteName: refuses the name (the app's own identifier or the global
    // domain); every message to nil then reads as absent and writes nothing.
    NSUserDefaults* defaults = nil;
};

MacUserDefaults::MacUserDefaults(std::optional<std::string> suiteName)
    : impl_(std::make_unique<Impl>()) {
    impl_->defaults = suiteName ? [[NSUserDefaults alloc] initWithSuiteName:toNSString(*suiteName)]
                                : [NSUserDefaults standardUserDefaults];
}

MacUserDefaults::~MacUserDefaults() = default;

std::optional<PropertyValue> MacUserDefaults::objectForKey(const std::string& key) {
    @autoreleasepool {
        id value = [impl_->defaults objectForKey:toNSString(key)];
        if (value == nil)
            return std::nullopt;
        return fromObjc(value);
    }
}

std::optional<PropertyDictionary> MacUserDefaults::dictionaryForKey(const std::string& key) {
    @autoreleasepool {
        NSDictionary<NSString*, id>* dictionary =
            [impl_->defaults dictionaryForKey:toNSString(key)];
        if (dictionary == nil)
            return std::nullopt;
        auto converted = fromObjc(dictionary);
        if (!converted)
            return std::nullopt;
        if (auto* entries = converted->get<PropertyDictionary>())
            return *entries;
        return std::nullopt;
    }
}

std::optional<std::vector<std::string>> MacUserDefaults::stringArrayForKey(const std::string& key) {
    @autoreleasepool {
        NSArray<NSString*>* array = [impl_->defaults stringArrayForKey:toNSString(key)];
        if (array == nil)
            return std::nullopt;
        auto converted = fromObjc(array);
        if (!converted)
            return std::nullopt;
        const auto* elements = converted->get<PropertyArray>();
        if (elements == nullptr)
            return std::nullopt;
        // stringArrayForKey: answers only arrays made of strings.
        std::vector<std::string> strings;
        strings.reserve(elements->size());
        for (const auto& element : *elements) {
            if (const auto* text = element.get<std::string>())
                strings.push_back(*text);
        }
        return strings;
    }
}

std::int64_t MacUserDefaults::integerForKey(const std::string& key) {
    @autoreleasepool {
        return static_cast<std::int64_t>([impl_->defaults integerForKey:toNSString(key)]);
    }
}

bool MacUserDefaults::boolForKey(const std::string& key) {
    @autoreleasepool {
        return [impl_->defaults boolForKey:toNSString(key)] == YES;
    }
}

void MacUserDefaults::setObject(const PropertyValue& value, const std::string& key) {
    @autoreleasepool {
        [impl_->defaults setObject:toObjc(value) forKey:toNSString(key)];
    }
}

void MacUserDefaults::setInteger(std::int64_t value, const std::string& key) {
    @autoreleasepool {
        [impl_->defaults setInteger:static_cast<NSInteger>(value) forKey:toNSString(key)];
    }
}

void MacUserDefaults::setBool(bool value, const std::string& key) {
    @autoreleasepool {
        [impl_->defaults setBool:(value ? YES : NO) forKey:toNSString(key)];
    }
}

void MacUserDefaults::removeObject(const std::string& key) {
    @autoreleasepool {
        [impl_->defaults removeObjectForKey:toNSString(key)];
    }
}

void MacUserDefaults::registerDefaults(const PropertyDictionary& defaults) {
    @autoreleasepool {
        NSDictionary<NSString*, id>* registration = toObjc(PropertyValue(defaults));
        [impl_->defaults registerDefaults:registration];
    }
}

}  // namespace tuckly::mac
