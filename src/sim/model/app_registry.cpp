#include "sim/model/app_registry.h"

#include <algorithm>
#include <map>

#include "menubar/item_model.h"

namespace tuckly::sim {

namespace {
constexpr std::string_view kBundleSuffix = ".app";

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
}  // namespace

std::optional<std::string> bundlePathOfExecutable(const std::string& executable) {
    // The innermost component ending in ".app" that is a folder above the executable.
    std::size_t end = executable.rfind('/');
    while (end != std::string::npos && end > 0) {
        const std::string_view folder(executable.data(), end);
        if (endsWith(folder, kBundleSuffix) && folder.size() > kBundleSuffix.size())
            return std::string(folder);
        end = executable.rfind('/', end - 1);
    }
    return std::nullopt;
}

std::string parentFolder(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const std::size_t slash = trimmed.rfind('/');
    if (slash == std::string::npos)
        return "";
    if (slash == 0)
        return "/";
    return trimmed.substr(0, slash);
}

std::string RunningApp::appKey() const {
    return app_key::forApplication(snapshot());
}

bool RunningApp::runsFromApplicationsFolder() const {
    return bundlePath && parentFolder(*bundlePath) == "/Applications";
}

bool RunningApp::isStalled() const {
    return config.hung ||
           (config.stallsAfterRequests && requestsReceived >= *config.stallsAfterRequests);
}

RunningApplication RunningApp::snapshot() const {
    RunningApplication app;
    app.pid = config.pid;
    app.bundleIdentifier = config.bundleID;
    app.localizedName = config.name.empty() ? std::nullopt : std::optional(config.name);
    app.executablePath = config.executable;
    app.bundlePath = bundlePath;
    app.activationPolicy = config.policy;
    app.isTerminated = false;
    app.icon = applicationIconFor(app);
    return app;
}

// Observers are shared with their tokens, which may outlive the registry.
struct AppRegistry::Observers {
    std::mutex mutex;
    std::map<std::uint64_t, std::shared_ptr<std::function<void()>>> byId;
    std::uint64_t nextId = 1;
};

AppRegistry::AppRegistry() : observers_(std::make_shared<Observers>()) {}

std::vector<RunningApp> AppRegistry::apps() const {
    std::lock_guard lock(mutex_);
    return apps_;
}

RunningApp* AppRegistry::locate(pid_t pid) {
    const auto found = indexByPid_.find(pid);
    return found == indexByPid_.end() ? nullptr : &apps_[found->second];
}

const RunningApp* AppRegistry::locate(pid_t pid) const {
    const auto found = indexByPid_.find(pid);
    return found == indexByPid_.end() ? nullptr : &apps_[found->second];
}

std::optional<RunningApp> AppRegistry::find(pid_t pid) const {
    std::lock_guard lock(mutex_);
    if (const RunningApp* app = locate(pid))
        return *app;
    return std::nullopt;
}

std::vector<RunningApp> AppRegistry::withBundleIdentifier(
    const std::string& bundleIdentifier) const {
    std::lock_guard lock(mutex_);
    std::vector<RunningApp> found;
    for (const auto& app : apps_) {
        if (app.config.bundleID == bundleIdentifier)
            found.push_back(app);
    }
    return found;
}

std::optional<std::string> AppRegistry::nameOf(pid_t pid) const {
    std::lock_guard lock(mutex_);
    if (const RunningApp* app = locate(pid))
        return app->config.name;
    return std::nullopt;
}

std::optional<std::string> AppRegistry::keyOf(pid_t pid) const {
    std::lock_guard lock(mutex_);
    if (const RunningApp* app = locate(pid))
        return app->appKey();
    return std::nullopt;
}

bool AppRegistry::isPidInUse(pid_t pid) const {
    std::lock_guard lock(mutex_);
    return locate(pid) != nullptr;
}

pid_t AppRegistry::freshPid(pid_t atLeast) const {
    std::lock_guard lock(mutex_);
    return std::max(atLeast, static_cast<pid_t>(highestPid_ + 1));
}

CommandError AppRegistry::add(RunningApp app) {
    {
        std::lock_guard lock(mutex_);
        if (app.config.pid <= 0)
            return "an app needs a positive pid";
        if (locate(app.config.pid))
            return "pid " + std::to_string(app.config.pid) + " is already running";
        if (!app.bundlePath && app.config.executable)
            app.bundlePath = bundlePathOfExecutable(*app.config.executable);
        highestPid_ = std::max(highestPid_, app.config.pid);
        indexByPid_[app.config.pid] = apps_.size();
        apps_.push_back(std::move(app));
        ++revision_;
    }
    notify();
    return std::nullopt;
}

bool AppRegistry::remove(pid_t pid) {
    {
        std::lock_guard lock(mutex_);
        const auto found = indexByPid_.find(pid);
        if (found == indexByPid_.end())
            return false;
        const std::size_t index = found->second;
        indexByPid_.erase(found);
        apps_.erase(apps_.begin() + static_cast<std::ptrdiff_t>(index));
        for (std::size_t later = index; later < apps_.size(); ++later)
            indexByPid_[apps_[later].config.pid] = later;
        ++revision_;
    }
    notify();
    return true;
}

bool AppRegistry::setResponsiveness(pid_t pid, double latencyMs, bool hung) {
    std::lock_guard lock(mutex_);
    RunningApp* found = locate(pid);
    if (!found)
        return false;
    found->config.latencyMs = latencyMs;
    found->config.hung = hung;
    found->requestsReceived = 0;
    return true;
}

bool AppRegistry::setItems(pid_t pid, std::vector<StatusItemConfig> items) {
    {
        std::lock_guard lock(mutex_);
        RunningApp* found = locate(pid);
        if (!found)
            return false;
        found->config.items = std::move(items);
    }
    ++revision_;
    return true;
}

std::optional<RequestArrival> AppRegistry::receiveRequest(pid_t pid) {
    std::lock_guard lock(mutex_);
    RunningApp* app = locate(pid);
    if (!app)
        return std::nullopt;
    RequestArrival arrived{.pid = pid,
                           .name = app->config.name,
                           .isTuckly = app->isTuckly,
                           .latencyMs = app->config.latencyMs,
                           .stalled = app->isStalled()};
    ++app->requestsReceived;
    return arrived;
}

std::optional<ItemLook> AppRegistry::itemLook(pid_t pid, std::size_t index) const {
    std::lock_guard lock(mutex_);
    const RunningApp* app = locate(pid);
    if (!app)
        return std::nullopt;
    const auto& items = app->config.items;
    return ItemLook{app->config.name, index < items.size() ? items[index].picture : std::nullopt};
}

bool AppRegistry::noteStatusItemsRead(pid_t pid) {
    std::lock_guard lock(mutex_);
    RunningApp* app = locate(pid);
    if (!app)
        return false;
    ++app->statusItemReads;
    return app->config.shiftPoints > 0;
}

std::unique_ptr<AppRegistry::Observation> AppRegistry::observe(std::function<void()> onChange) {
    std::lock_guard lock(observers_->mutex);
    const std::uint64_t id = observers_->nextId++;
    observers_->byId[id] = std::make_shared<std::function<void()>>(std::move(onChange));
    return std::make_unique<Observation>(observers_, id);
}

void AppRegistry::notify() {
    std::vector<std::shared_ptr<std::function<void()>>> toCall;
    {
        std::lock_guard lock(observers_->mutex);
        for (const auto& [id, observer] : observers_->byId)
            toCall.push_back(observer);
    }
    for (const auto& observer : toCall)
        (*observer)();
}

AppRegistry::Observation::Observation(std::weak_ptr<Observers> observers, std::uint64_t id)
    : observers_(std::move(observers)), id_(id) {}

AppRegistry::Observation::~Observation() {
    if (auto observers = observers_.lock()) {
        std::lock_guard lock(observers->mutex);
        observers->byId.erase(id_);
    }
}

}  // namespace tuckly::sim
