#pragma once

// The slice of the Objective-C runtime and dlopen that drives the system's private
// MenuBarClientCore framework. Classes and objects are opaque handles owned by the backend;
// every decision (which checks, which selectors, in which order) is made by the core.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tuckly {

class ObjcClass {
  public:
    virtual ~ObjcClass() = default;
};

class ObjcObject {
  public:
    virtual ~ObjcObject() = default;
};

using ObjcClassRef = std::shared_ptr<ObjcClass>;
using ObjcObjectRef = std::shared_ptr<ObjcObject>;

class ObjcRuntime {
  public:
    virtual ~ObjcRuntime() = default;

    // dlopen with RTLD_NOW; true when the image loaded.
    virtual bool openLibrary(const std::string& path) = 0;
    // NSClassFromString.
    virtual ObjcClassRef classFromString(const std::string& name) = 0;
    virtual bool isSubclassOfNSObject(const ObjcClassRef& cls) = 0;
    virtual bool instancesRespondToSelector(const ObjcClassRef& cls,
                                            const std::string& selector) = 0;
    virtual bool respondsToSelector(const ObjcObjectRef& object, const std::string& selector) = 0;

    // [[cls alloc] initWithAllowedSystemItems:allowedBundleIdentifiers:]; null when either
    // step yields nothing.
    virtual ObjcObjectRef makeAssessmentConfiguration(
        const ObjcClassRef& cls, const std::vector<int>& allowedSystemItems,
        const std::vector<std::string>& allowedBundleIdentifiers) = 0;
    // [[cls alloc] init].
    virtual ObjcObjectRef allocInit(const ObjcClassRef& cls) = 0;
    // [assertion activateWithConfiguration:completionHandler:]; the handler takes the error's
    // description (none on success) and may be called on any thread.
    virtual void activateWithConfiguration(
        const ObjcObjectRef& assertion, const ObjcObjectRef& configuration,
        std::function<void(std::optional<std::string> error)> handler) = 0;
    // [object invalidate].
    virtual void invalidate(const ObjcObjectRef& object) = 0;
};

}  // namespace tuckly
