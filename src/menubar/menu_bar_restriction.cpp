#include "menubar/menu_bar_restriction.h"

#include <optional>
#include <utility>

#include "platform/dispatch.h"

namespace tuckly {

std::shared_ptr<MenuBarRestriction> MenuBarRestriction::create(ObjcRuntime& runtime,
                                                               Dispatch& dispatch) {
    auto restriction = std::make_shared<MenuBarRestriction>(ConstructionKey{}, runtime, dispatch);
    restriction->load();
    return restriction;
}

MenuBarRestriction::MenuBarRestriction(ConstructionKey, ObjcRuntime& runtime, Dispatch& dispatch)
    : runtime_(runtime), dispatch_(dispatch) {}

bool MenuBarRestriction::isUsableClass(const ObjcClassRef& cls) {
    return cls != nullptr && runtime_.isSubclassOfNSObject(cls);
}

void MenuBarRestriction::load() {
    // Every check must pass before either class is kept: a half-usable framework is treated as
    // missing for the life of the process.
    if (!runtime_.openLibrary(kFrameworkPath))
        return;
    ObjcClassRef assertion = runtime_.classFromString(kAssertionClassName);
    if (!isUsableClass(assertion))
        return;
    ObjcClassRef configuration = runtime_.classFromString(kConfigurationClassName);
    if (!isUsableClass(configuration))
        return;
    if (!runtime_.instancesRespondToSelector(assertion, kActivateSelector) ||
        !runtime_.instancesRespondToSelector(assertion, kInvalidateSelector) ||
        !runtime_.instancesRespondToSelector(configuration, kConfigurationInitSelector)) {
        return;
    }
    assertionClass_ = std::move(assertion);
    configurationClass_ = std::move(configuration);
}

std::vector<int> MenuBarRestriction::allowedSystemItems(
    const std::set<int>& hiddenSystemItemCodes) {
    std::vector<int> allowed;
    allowed.reserve(kLastSystemItemCode + 1);
    for (int code = 0; code <= kLastSystemItemCode; ++code) {
        if (!hiddenSystemItemCodes.contains(code))
            allowed.push_back(code);
    }
    return allowed;
}

void MenuBarRestriction::activate(const std::vector<std::string>& allowedBundleIdentifiers,
                                  const std::set<int>& hiddenSystemItemCodes,
                                  Completion completion) {
    if (!isAvailable()) {
        completion(false);
        return;
    }
    const std::int64_t token = ++generation_;

    ObjcObjectRef configuration = runtime_.makeAssessmentConfiguration(
        configurationClass_, allowedSystemItems(hiddenSystemItemCodes), allowedBundleIdentifiers);
    if (!configuration) {
        completion(false);
        return;
    }
    ObjcObjectRef assertion = runtime_.allocInit(assertionClass_);
    if (!assertion) {
        completion(false);
        return;
    }

    // The system may answer on any thread; everything after the hop runs on the main thread.
    // The assertion in force stays until the new one has succeeded.
    pendingToken_ = token;
    runtime_.activateWithConfiguration(
        assertion, configuration,
        [weak = weak_from_this(), &dispatch = dispatch_, token, assertion,
         completion = std::move(completion)](std::optional<std::string> error) {
            dispatch.postMain([weak, token, assertion, completion, refused = error.has_value()] {
                if (auto self = weak.lock())
                    self->finishActivation(token, assertion, refused, completion);
            });
        });
}

void MenuBarRestriction::finishActivation(std::int64_t token, const ObjcObjectRef& assertion,
                                          bool refused, const Completion& completion) {
    if (token != generation_) {
        // A newer activate or an invalidate came since: this answer is no longer wanted.
        end(assertion);
        completion(true);
        return;
    }
    pendingToken_ = -1;
    if (refused) {
        end(assertion);
        completion(false);
        return;
    }
    if (current_)
        end(current_);
    current_ = assertion;
    completion(true);
}

void MenuBarRestriction::invalidate() {
    ++generation_;
    if (current_)
        end(current_);
    current_.reset();
}

void MenuBarRestriction::end(const ObjcObjectRef& assertion) {
    if (runtime_.respondsToSelector(assertion, kInvalidateSelector))
        runtime_.invalidate(assertion);
}

}  // namespace tuckly
