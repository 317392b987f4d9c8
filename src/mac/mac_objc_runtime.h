#pragma once

// ObjcRuntime over dlopen and the Objective-C runtime. The private framework's messages are
// sent through objc_msgSend cast to each method's exact type, since no header declares them.

#include <memory>

#include "platform/objc_runtime.h"
#include "platform/system_log.h"

namespace tuckly::mac {

class MacObjcRuntime final : public ObjcRuntime {
  public:
    // The log hears why the private framework could not be opened.
    explicit MacObjcRuntime(SystemLog& log);
    ~MacObjcRuntime() override;
    MacObjcRuntime(const MacObjcRuntime&) = delete;
    MacObjcRuntime& operator=(const MacObjcRuntime&) = delete;

    bool openLibrary(const std::string& path) override;
    ObjcClassRef classFromString(const std::string& name) override;
    bool isSubclassOfNSObject(const ObjcClassRef& cls) override;
    bool instancesRespondToSelector(const ObjcClassRef& cls, const std::string& selector) override;
    bool respondsToSelector(const ObjcObjectRef& object, const std::string& selector) override;
    ObjcObjectRef makeAssessmentConfiguration(
        const ObjcClassRef& cls, const std::vector<int>& allowedSystemItems,
        const std::vector<std::string>& allowedBundleIdentifiers) override;
    ObjcObjectRef allocInit(const ObjcClassRef& cls) override;
    void activateWithConfiguration(
        const ObjcObjectRef& assertion, const ObjcObjectRef& configuration,
        std::function<void(std::optional<std::string> error)> handler) override;
    void invalidate(const ObjcObjectRef& object) override;

  private:
    struct Impl;
    SystemLog& log_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tuckly::mac
