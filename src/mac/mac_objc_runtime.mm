#include "mac/mac_objc_runtime.h"

#import <Foundation/Foundation.h>
#include <dlfcn.h>
#import <objc/message.h>
#import <objc/runtime.h>

#include <utility>

#include "mac/conversions_objc.h"

namespace tuckly::mac {

namespace {

class MacObjcClass final : public ObjcClass {
  public:
    explicit MacObjcClass(Class cls) : cls_(cls) {}
    Class get() const { return cls_; }

  private:
    Class cls_;
};

class MacObjcObject final : public ObjcObject {
  public:
    explicit MacObjcObject(id object) : object_(object) {}
    id get() const { return object_; }

  private:
    id object_;
};

// Handles come only from this runtime, so the casts cannot meet another backend's objects.
Class classOf(const ObjcClassRef& cls) {
    return cls ? static_cast<const MacObjcClass&>(*cls).get() : Nil;
}
id objectOf(const ObjcObjectRef& object) {
    return object ? static_cast<const MacObjcObject&>(*object).get() : nil;
}

ObjcObjectRef wrap(id object) {
    if (object == nil)
        return nullptr;
    return std::make_shared<MacObjcObject>(object);
}

// The methods' types. An init method consumes its receiver and returns a +1 reference; the
// attributes tell ARC so.
typedef id _Nullable (*InitWithListsMessage)(NS_CONSUMED id, SEL, NSArray<NSNumber*>*,
                                             NSArray<NSString*>*) NS_RETURNS_RETAINED;
typedef void (*ActivateMessage)(id, SEL, id, void (^)(NSError* _Nullable));
typedef void (*VoidMessage)(id, SEL);

}  // namespace

struct MacObjcRuntime::Impl {
    SEL initWithLists =
        NSSelectorFromString(@"initWithAllowedSystemItems:allowedBundleIdentifiers:");
    SEL activate = NSSelectorFromString(@"activateWithConfiguration:completionHandler:");
    SEL invalidate = NSSelectorFromString(@"invalidate");
};

MacObjcRuntime::MacObjcRuntime(SystemLog& log) : log_(log), impl_(std::make_unique<Impl>()) {}

MacObjcRuntime::~MacObjcRuntime() = default;

bool MacObjcRuntime::openLibrary(const std::string& path) {
    // The image stays loaded for the life of the process, as the classes it defines must.
    if (dlopen(path.c_str(), RTLD_NOW) != nullptr)
        return true;
    // dlerror() says why (missing file, wrong architecture, a library of its own missing): the
    // one clue to why hiding is unavailable on a given Mac.
    const char* reason = dlerror();
    log_.log("Couldn't open " + path + ": " + (reason != nullptr ? reason : "no reason given"));
    return false;
}

ObjcClassRef MacObjcRuntime::classFromString(const std::string& name) {
    Class cls = NSClassFromString(toNSString(name));
    if (cls == Nil)
        return nullptr;
    return std::make_shared<MacObjcClass>(cls);
}

bool MacObjcRuntime::isSubclassOfNSObject(const ObjcClassRef& cls) {
    // +isSubclassOfClass: walks the superclass chain; walking it through the runtime asks the
    // same without sending a message to a class that may not descend from NSObject at all.
    Class root = [NSObject class];
    for (Class current = classOf(cls); current != Nil; current = class_getSuperclass(current)) {
        if (current == root)
            return true;
    }
    return false;
}

bool MacObjcRuntime::instancesRespondToSelector(const ObjcClassRef& cls,
                                                const std::string& selector) {
    // What +instancesRespondToSelector: answers, asked of the runtime directly.
    Class target = classOf(cls);
    return target != Nil &&
           class_respondsToSelector(target, NSSelectorFromString(toNSString(selector)));
}

bool MacObjcRuntime::respondsToSelector(const ObjcObjectRef& object, const std::string& selector) {
    return [objectOf(object) respondsToSelector:NSSelectorFromString(toNSString(selector))];
}

ObjcObjectRef MacObjcRuntime::makeAssessmentConfiguration(
    const ObjcClassRef& cls, const std::vector<int>& allowedSystemItems,
    const std::vector<std::string>& allowedBundleIdentifiers) {
    @autoreleasepool {
        NSMutableArray<NSNumber*>* systemItems =
            [NSMutableArray arrayWithCapacity:allowedSystemItems.size()];
        for (int code : allowedSystemItems)
            [systemItems addObject:[NSNumber numberWithInt:code]];
        NSMutableArray<NSString*>* bundleIdentifiers =
            [NSMutableArray arrayWithCapacity:allowedBundleIdentifiers.size()];
        for (const std::string& identifier : allowedBundleIdentifiers)
            [bundleIdentifiers addObject:toNSString(identifier)];

        id allocated = [classOf(cls) alloc];
        if (allocated == nil)
            return nullptr;
        const auto initWithLists = reinterpret_cast<InitWithListsMessage>(objc_msgSend);
        return wrap(initWithLists(allocated, impl_->initWithLists, systemItems, bundleIdentifiers));
    }
}

ObjcObjectRef MacObjcRuntime::allocInit(const ObjcClassRef& cls) {
    @autoreleasepool {
        return wrap([[classOf(cls) alloc] init]);
    }
}

void MacObjcRuntime::activateWithConfiguration(
    const ObjcObjectRef& assertion, const ObjcObjectRef& configuration,
    std::function<void(std::optional<std::string> error)> handler) {
    // The framework may answer on any thread; the port hands the answer on from there.
    void (^completion)(NSError* _Nullable) = ^(NSError* _Nullable error) {
      handler(error != nil ? std::optional<std::string>(toStdString(error.localizedDescription))
                           : std::nullopt);
    };
    const auto activate = reinterpret_cast<ActivateMessage>(objc_msgSend);
    activate(objectOf(assertion), impl_->activate, objectOf(configuration), completion);
}

void MacObjcRuntime::invalidate(const ObjcObjectRef& object) {
    const auto invalidate = reinterpret_cast<VoidMessage>(objc_msgSend);
    invalidate(objectOf(object), impl_->invalidate);
}

}  // namespace tuckly::mac
