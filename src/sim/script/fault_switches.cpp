#include "sim/script/fault_switches.h"

#include "sim/delay_limits.h"
#include "sim/script/strict_json.h"

namespace tuckly::sim {

namespace {

struct BooleanFault {
    std::string_view name;
    bool FaultConfig::*field;
};

constexpr BooleanFault kBooleanFaults[] = {
    {"configurationFails", &FaultConfig::configurationFails},
    {"activationRefused", &FaultConfig::activationRefused},
    {"trashFails", &FaultConfig::trashFails},
    {"copyFails", &FaultConfig::copyFails},
    {"renameFails", &FaultConfig::renameFails},
    {"recycleFails", &FaultConfig::recycleFails},
    {"loginItemFails", &FaultConfig::loginItemFails},
    {"pressFails", &FaultConfig::pressFails},
    {"toggleWithoutButton", &FaultConfig::toggleWithoutButton},
    {"captureFails", &FaultConfig::captureFails},
    {"captureNeverAnswers", &FaultConfig::captureNeverAnswers},
};

constexpr std::pair<std::string_view, RestrictionAvailability> kAvailabilities[] = {
    {"available", RestrictionAvailability::available},
    {"missing", RestrictionAvailability::missingLibrary},
    {"missingClass", RestrictionAvailability::missingClass},
    {"missingSelector", RestrictionAvailability::missingSelector},
};

constexpr const char* kRestriction = "restriction";
constexpr const char* kActivationDelay = "activationDelaySeconds";
constexpr const char* kCaptureDelay = "captureDelaySeconds";

}  // namespace

const std::vector<std::string_view>& faultNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list{kRestriction, kActivationDelay, kCaptureDelay};
        for (const auto& fault : kBooleanFaults)
            list.push_back(fault.name);
        return list;
    }();
    return names;
}

std::string availabilityName(RestrictionAvailability availability) {
    for (const auto& [name, value] : kAvailabilities) {
        if (value == availability)
            return std::string(name);
    }
    return "available";
}

std::optional<RestrictionAvailability> availabilityFromName(std::string_view name) {
    for (const auto& [known, value] : kAvailabilities) {
        if (known == name)
            return value;
    }
    return std::nullopt;
}

FaultConfig withFaults(FaultConfig faults, const JsonFields& fields) {
    if (auto name = fields.optionalString(kRestriction)) {
        auto availability = availabilityFromName(*name);
        if (!availability)
            fields.fail(kRestriction,
                        "expected one of available, missing, missingClass, "
                        "missingSelector; found \"" +
                            *name + "\"");
        faults.restriction = *availability;
    }
    if (auto delay =
            optionalNumberWithin(fields, kActivationDelay, 0, kLongestFaultDelaySeconds, "seconds"))
        faults.activationDelaySeconds = *delay;
    if (auto delay =
            optionalNumberWithin(fields, kCaptureDelay, 0, kLongestFaultDelaySeconds, "seconds"))
        faults.captureDelaySeconds = *delay;
    for (const auto& fault : kBooleanFaults) {
        if (auto on = fields.optionalBoolean(fault.name))
            faults.*fault.field = *on;
    }
    return faults;
}

OrderedJson faultsToJson(const FaultConfig& faults) {
    OrderedJson object = OrderedJson::object();
    object[kRestriction] = availabilityName(faults.restriction);
    object[kActivationDelay] = faults.activationDelaySeconds;
    object[kCaptureDelay] = faults.captureDelaySeconds;
    for (const auto& fault : kBooleanFaults)
        object[std::string(fault.name)] = faults.*fault.field;
    return object;
}

}  // namespace tuckly::sim
