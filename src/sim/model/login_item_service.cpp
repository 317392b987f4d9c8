#include "sim/model/login_item_service.h"

#include <utility>

namespace tuckly::sim {

namespace {

constexpr const char* kStatusKey = "status";
constexpr const char* kEnabled = "enabled";
constexpr const char* kRequiresApproval = "requiresApproval";

}  // namespace

LoginItemService::LoginItemService(const std::filesystem::path& root,
                                   std::function<void(const std::string&)> log)
    : log_(std::move(log)),
      file_(root / std::string(kLoginItemDatabase).substr(1), kLoginItemDatabase, log_) {}

LoginItemStatus LoginItemService::status(const std::string& identifier) const {
    const std::optional<PropertyValue> entry = file_.value(identifier);
    if (!entry)
        return LoginItemStatus::notRegistered;
    if (const auto* fields = entry->get<PropertyDictionary>()) {
        if (auto found = fields->find(kStatusKey); found != fields->end()) {
            if (const auto* text = found->second.get<std::string>()) {
                if (*text == kEnabled)
                    return LoginItemStatus::enabled;
                if (*text == kRequiresApproval)
                    return LoginItemStatus::requiresApproval;
            }
        }
    }
    std::lock_guard lock(mutex_);
    if (reported_ != identifier) {
        reported_ = identifier;
        log_("Login item entry for " + identifier + " in " + kLoginItemDatabase +
             " is not understood; it counts as not registered");
    }
    return LoginItemStatus::notRegistered;
}

bool LoginItemService::setStatus(const std::string& identifier, LoginItemStatus status) {
    {
        std::lock_guard lock(mutex_);
        reported_.reset();
    }
    const char* text = status == LoginItemStatus::enabled            ? kEnabled
                       : status == LoginItemStatus::requiresApproval ? kRequiresApproval
                                                                     : nullptr;
    if (!text)
        return file_.remove(identifier);
    return file_.set(identifier,
                     PropertyValue(PropertyDictionary{{kStatusKey, PropertyValue(text)}}));
}

}  // namespace tuckly::sim
