#pragma once

// The Objective-C runtime of one process, as far as the private MenuBarClientCore framework
// goes. The framework's image opens when it is present (faults.restriction), and only then do
// its classes exist:
//   "MBAssessmentModeAssertion"      NSObject subclass; instances answer
//                                    "activateWithConfiguration:completionHandler:", "invalidate"
//   "MBAssessmentModeConfiguration"  NSObject subclass; instances answer
//                                    "initWithAllowedSystemItems:allowedBundleIdentifiers:"
// Activation is asynchronous: the system answers faults.activationDelaySeconds later, from
// background work of the process (never the main thread); the assertion comes into force
// (or is refused, faults.activationRefused) at that moment.

#include <sys/types.h>

#include <memory>

#include "platform/objc_runtime.h"
#include "sim/model/desktop.h"
#include "sim/runloop/process_dispatch.h"

namespace tuckly::sim {

inline constexpr const char* kMenuBarClientCorePath =
    "/System/Library/PrivateFrameworks/MenuBarClientCore.framework/MenuBarClientCore";
inline constexpr const char* kAssertionClassName = "MBAssessmentModeAssertion";
inline constexpr const char* kConfigurationClassName = "MBAssessmentModeConfiguration";

class SimObjcRuntime final : public ObjcRuntime {
  public:
    SimObjcRuntime(Desktop& desktop, ProcessDispatch& dispatch, pid_t process);
    ~SimObjcRuntime() override;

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
    Desktop& desktop_;
    pid_t process_;
    bool frameworkLoaded_ = false;
    // The system's answers arrive on this queue (it dies with the process).
    std::shared_ptr<SerialQueue> answers_;
};

}  // namespace tuckly::sim
