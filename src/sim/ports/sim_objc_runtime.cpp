#include "sim/ports/sim_objc_runtime.h"

#include <algorithm>
#include <set>

namespace tuckly::sim {

namespace {

constexpr const char* kActivateSelector = "activateWithConfiguration:completionHandler:";
constexpr const char* kInvalidateSelector = "invalidate";
constexpr const char* kInitConfigurationSelector =
    "initWithAllowedSystemItems:allowedBundleIdentifiers:";
constexpr const char* kNSObjectClassName = "NSObject";
constexpr const char* kUnrecognizedSelector = "unrecognized selector sent to instance";

const std::set<std::string>& nsObjectSelectors() {
    static const std::set<std::string> selectors = {
        "init", "class", "description", "hash", "isEqual:", "respondsToSelector:", "self",
    };
    return selectors;
}

class SimClass final : public ObjcClass {
  public:
    SimClass(std::string className, std::set<std::string> instanceSelectors)
        : name(std::move(className)), selectors(std::move(instanceSelectors)) {}
    bool responds(const std::string& selector) const {
        return selectors.count(selector) > 0 || nsObjectSelectors().count(selector) > 0;
    }
    const std::string name;
    const std::set<std::string> selectors;
};

class SimObject : public ObjcObject {
  public:
    explicit SimObject(std::shared_ptr<const SimClass> objectClass) : cls(std::move(objectClass)) {}
    const std::shared_ptr<const SimClass> cls;
};

class AssertionObject final : public SimObject {
  public:
    AssertionObject(std::shared_ptr<const SimClass> objectClass, AssertionId assertion)
        : SimObject(std::move(objectClass)), id(assertion) {}
    const AssertionId id;
};

class ConfigurationObject final : public SimObject {
  public:
    ConfigurationObject(std::shared_ptr<const SimClass> objectClass, AssessmentConfiguration value)
        : SimObject(std::move(objectClass)), configuration(std::move(value)) {}
    const AssessmentConfiguration configuration;
};

std::shared_ptr<const SimClass> asSimClass(const ObjcClassRef& cls) {
    return std::dynamic_pointer_cast<const SimClass>(cls);
}

}  // namespace

SimObjcRuntime::SimObjcRuntime(Desktop& desktop, ProcessDispatch& dispatch, pid_t process)
    : desktop_(desktop),
      process_(process),
      answers_(dispatch.makeSerialQueue("MenuBarClientCore")) {}

SimObjcRuntime::~SimObjcRuntime() = default;

bool SimObjcRuntime::openLibrary(const std::string& path) {
    if (path != kMenuBarClientCorePath)
        return false;
    if (desktop_.faults().restriction == RestrictionAvailability::missingLibrary)
        return false;
    frameworkLoaded_ = true;
    return true;
}

ObjcClassRef SimObjcRuntime::classFromString(const std::string& name) {
    if (name == kNSObjectClassName)
        return std::make_shared<SimClass>(name, std::set<std::string>{});
    if (!frameworkLoaded_)
        return nullptr;  // the framework's classes exist once its image is loaded
    const RestrictionAvailability availability = desktop_.faults().restriction;
    if (name == kAssertionClassName) {
        if (availability == RestrictionAvailability::missingClass)
            return nullptr;
        std::set<std::string> selectors = {kActivateSelector, kInvalidateSelector};
        if (availability == RestrictionAvailability::missingSelector)
            selectors.erase(kActivateSelector);
        return std::make_shared<SimClass>(name, std::move(selectors));
    }
    if (name == kConfigurationClassName)
        return std::make_shared<SimClass>(name, std::set<std::string>{kInitConfigurationSelector});
    return nullptr;
}

bool SimObjcRuntime::isSubclassOfNSObject(const ObjcClassRef& cls) {
    return asSimClass(cls) != nullptr;  // every class of the simulated runtime is one
}

bool SimObjcRuntime::instancesRespondToSelector(const ObjcClassRef& cls,
                                                const std::string& selector) {
    auto simClass = asSimClass(cls);
    return simClass && simClass->responds(selector);
}

bool SimObjcRuntime::respondsToSelector(const ObjcObjectRef& object, const std::string& selector) {
    auto simObject = std::dynamic_pointer_cast<const SimObject>(object);
    return simObject && simObject->cls->responds(selector);
}

ObjcObjectRef SimObjcRuntime::makeAssessmentConfiguration(
    const ObjcClassRef& cls, const std::vector<int>& allowedSystemItems,
    const std::vector<std::string>& allowedBundleIdentifiers) {
    auto simClass = asSimClass(cls);
    if (!simClass || !simClass->responds(kInitConfigurationSelector))
        return nullptr;
    if (desktop_.faults().configurationFails)
        return nullptr;  // the initializer answers nil
    return std::make_shared<ConfigurationObject>(
        simClass, AssessmentConfiguration{allowedSystemItems, allowedBundleIdentifiers});
}

ObjcObjectRef SimObjcRuntime::allocInit(const ObjcClassRef& cls) {
    auto simClass = asSimClass(cls);
    if (!simClass)
        return nullptr;
    if (simClass->name == kAssertionClassName)
        return std::make_shared<AssertionObject>(
            simClass, desktop_.assessmentMode().createAssertion(process_));
    if (simClass->name == kConfigurationClassName)
        return std::make_shared<ConfigurationObject>(simClass, AssessmentConfiguration{});
    return std::make_shared<SimObject>(simClass);
}

void SimObjcRuntime::activateWithConfiguration(
    const ObjcObjectRef& assertion, const ObjcObjectRef& configuration,
    std::function<void(std::optional<std::string> error)> handler) {
    auto assertionObject = std::dynamic_pointer_cast<const AssertionObject>(assertion);
    auto configurationObject = std::dynamic_pointer_cast<const ConfigurationObject>(configuration);

    std::optional<std::string> rejected;
    if (!assertionObject || !assertionObject->cls->responds(kActivateSelector))
        rejected = kUnrecognizedSelector;
    else if (!configurationObject)
        rejected = "the configuration is not an MBAssessmentModeConfiguration";
    else
        rejected = desktop_.assessmentMode().beginActivation(assertionObject->id,
                                                             configurationObject->configuration);

    const FaultConfig faults = desktop_.faults();
    const Duration delay = seconds(std::max(0.0, faults.activationDelaySeconds));
    Desktop& desktop = desktop_;
    const AssertionId id = assertionObject ? assertionObject->id : 0;
    answers_->postAfter(delay, [&desktop, id, rejected, refuse = faults.activationRefused,
                                handler = std::move(handler)] {
        std::optional<std::string> error =
            rejected ? rejected : desktop.assessmentMode().completeActivation(id, refuse);
        if (handler)
            handler(std::move(error));
    });
}

void SimObjcRuntime::invalidate(const ObjcObjectRef& object) {
    if (auto assertionObject = std::dynamic_pointer_cast<const AssertionObject>(object))
        desktop_.assessmentMode().invalidate(assertionObject->id);
}

}  // namespace tuckly::sim
