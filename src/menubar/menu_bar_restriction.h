#pragma once

// The hiding engine: the system's restricted menu-bar mode (an assessment-mode assertion of the
// private MenuBarClientCore framework), in which only allowed system items and the status items
// of allowed applications stay in the menu bar. The framework is opened at run time through the
// ObjcRuntime port; this class decides which checks make it usable, turns an allow-list into a
// configuration, keeps the one assertion in force and drops stale or refused requests.
//
// Owned through a shared_ptr: the system's completion handler holds it weakly, so an answer
// that arrives after the restriction is gone does nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/objc_runtime.h"

namespace tuckly {

class Dispatch;

class MenuBarRestriction : public std::enable_shared_from_this<MenuBarRestriction> {
  public:
    static constexpr const char* kFrameworkPath =
        "/System/Library/PrivateFrameworks/MenuBarClientCore.framework/MenuBarClientCore";
    static constexpr const char* kAssertionClassName = "MBAssessmentModeAssertion";
    static constexpr const char* kConfigurationClassName = "MBAssessmentModeConfiguration";
    static constexpr const char* kActivateSelector = "activateWithConfiguration:completionHandler:";
    static constexpr const char* kInvalidateSelector = "invalidate";
    static constexpr const char* kConfigurationInitSelector =
        "initWithAllowedSystemItems:allowedBundleIdentifiers:";
    // System item codes the configuration speaks about: 0 to 255 inclusive.
    static constexpr int kLastSystemItemCode = 255;

    using Completion = std::function<void(bool hidden)>;

    // Loads the framework. Main thread.
    static std::shared_ptr<MenuBarRestriction> create(ObjcRuntime& runtime, Dispatch& dispatch);

    bool isAvailable() const { return assertionClass_ != nullptr; }
    bool isActive() const { return current_ != nullptr; }
    // A request has been made and the system has not answered it yet.
    bool isPending() const { return pendingToken_ == generation_; }

    // Requests an assertion that allows exactly these bundle identifiers (in the given order)
    // and every system item code 0-255 not in hiddenSystemItemCodes. The completion runs once
    // on the main thread: true when the items are hidden as asked or the request was
    // superseded, false when hiding failed. It is not called when this restriction no longer
    // exists by the time the system answers. Main thread.
    void activate(const std::vector<std::string>& allowedBundleIdentifiers,
                  const std::set<int>& hiddenSystemItemCodes, Completion completion);

    // Ends the assertion in force and makes every request still in flight stale. Main thread.
    void invalidate();

    // Counts requests and cancellations; a request's answer counts only while it is current.
    std::int64_t generation() const { return generation_; }

    // Every code from 0 to 255 that is not hidden, ascending.
    static std::vector<int> allowedSystemItems(const std::set<int>& hiddenSystemItemCodes);

  private:
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

  public:
    MenuBarRestriction(ConstructionKey, ObjcRuntime& runtime, Dispatch& dispatch);

  private:
    void load();
    bool isUsableClass(const ObjcClassRef& cls);
    void finishActivation(std::int64_t token, const ObjcObjectRef& assertion, bool refused,
                          const Completion& completion);
    void end(const ObjcObjectRef& assertion);

    ObjcRuntime& runtime_;
    Dispatch& dispatch_;
    ObjcClassRef assertionClass_;
    ObjcClassRef configurationClass_;
    ObjcObjectRef current_;
    std::int64_t generation_ = 0;
    std::int64_t pendingToken_ = -1;  // the generation of the request awaiting its answer
};

}  // namespace tuckly
