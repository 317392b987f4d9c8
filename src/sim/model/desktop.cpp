/*
 * Holds the state of one simulated Mac and turns it into the menu bars that readers see. The
 * constructor lays out the disk, seeds the defaults and starts the configured apps; after that,
 * processes change the state through small setters and records guarded by one mutex, which is let
 * go before another component is called. A read of the bars first builds a key from revision
 * counters and stored item positions. Only when that key differs from the last one is the full
 * layout input gathered and laid out again, so a change that should show on the bar has to alter
 * something in the key.
 */
#include "sim/model/desktop.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "menubar/item_model.h"
#include "sim/defaults/plist_codec.h"

namespace tuckly::sim {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPositionKeyPrefix = "NSStatusItem Preferred Position ";
// The bit of a Control Center value that puts the item in the menu bar.
constexpr std::int64_t kControlCenterInMenuBar = 2;

// Runs before the configuration is stored, because config_ is const and could not be given a
// screen afterwards.
DesktopConfig withScreens(DesktopConfig config) {
    if (config.screens.empty())
        config.screens = DesktopConfig::builtIn().screens;
    return config;
}

// A domain name as a file name: nothing in it may lead to another folder.
std::string safeFileName(std::string name) {
    // A slash would split the name into folders and a NUL would cut it short in system calls, so
    // both become underscores.
    for (char& c : name) {
        if (c == '/' || c == '\0')
            c = '_';
    }
    // A leading dot is pushed back so that neither ".." nor a hidden file results: "../x" becomes
    // ".._x" above and "_.._x" here. An empty name becomes "_".
    if (name.empty() || name.front() == '.')
        name.insert(name.begin(), '_');
    return name;
}

// A desktop may list a key that the catalogue lacks; such an item is still laid out, only without
// a code.
std::optional<int> catalogueCode(const std::string& key) {
    for (const auto& item : systemItemCatalogue()) {
        if (item.key == key)
            return item.rawValue;
    }
    return std::nullopt;
}

// A property list may hold a position as an integer or a real, so 300 and 300.0 both give 300.0.
// Other types count as no stored position.
std::optional<double> positionValue(const PropertyValue& value) {
    if (auto i = value.get<std::int64_t>())
        return static_cast<double>(*i);
    if (auto d = value.get<double>())
        return *d;
    return std::nullopt;
}

}  // namespace

// The initializers read config_, not the parameter, which has been moved from by then. This relies
// on config_ being declared before the members that copy from it, just as log_ comes before
// loginItems_, whose callback writes to it.
Desktop::Desktop(RunLoop& loop, DesktopConfig config, fs::path root)
    : loop_(loop),
      config_(withScreens(std::move(config))),
      sandbox_(std::move(root)),
      loginItems_(sandbox_.root(), [this](const std::string& line) { logSystem(line); }),
      hotKeys_(config_.takenHotKeys),
      bundlePath_(config_.bundlePath),
      faults_(config_.faults),
      permissions_(config_.permissions),
      language_(config_.language),
      controlCenter_(config_.controlCenter),
      systemItemOrder_(config_.systemItems),
      shownSystemItems_(config_.systemItems.begin(), config_.systemItems.end()),
      clockHit_(config_.clockHit) {
    // Completes the order with the catalogue items the desktop does not show. With desktop items
    // {b} and catalogue {a, b, c} the order becomes b, a, c while only b is shown, so a later
    // change needs to touch only the shown set.
    for (const auto& item : systemItemCatalogue()) {
        if (std::find(systemItemOrder_.begin(), systemItemOrder_.end(), item.key) ==
            systemItemOrder_.end())
            systemItemOrder_.push_back(item.key);
    }
    // The preferences folder has to exist before the seeding below, since Tuckly's defaults file
    // lives in it.
    for (const std::string& folder :
         {std::string("/Applications"), config_.home, config_.home + "/.Trash",
          config_.home + "/Library/Preferences"}) {
        if (!sandbox_.createFolder(folder))
            throw std::invalid_argument("cannot create " + folder + " in the sandbox");
    }
    installBundleIfMissing(config_.bundlePath);

    DefaultsDomain& own = tucklyDefaults();
    std::error_code ignored;
    // Seeds only a fresh disk: preferences kept from an earlier run on the same root win over the
    // configured ones.
    if (!config_.defaults.empty() && !fs::exists(own.file(), ignored))
        own.replace(config_.defaults);

    for (const auto& app : config_.apps) {
        RunningApp running;
        running.config = app;
        if (auto failure = apps_.add(std::move(running)))
            throw std::invalid_argument("desktop app \"" + app.name + "\": " + *failure);
    }
}

void Desktop::logSystem(const std::string& message) {
    log_.add(now(), kSystemProcessName, message);
}

void Desktop::showChangeMadeInBackground() {
    if (!loop_.isMainThread())
        loop_.postMain(loop_.now(), MainWork::event, [] {});
}

void Desktop::processExited(pid_t pid) {
    // A second call for the same process finds nothing left to end, so the log line is written
    // once.
    if (const int ended = assessmentMode_.endAssertionsOf(pid); ended > 0) {
        logSystem("Ended " + std::to_string(ended) +
                  " menu bar assertion(s) left by terminated process Tuckly [" +
                  std::to_string(pid) + "]");
    }
    ui_.abortOpenUiOf(pid);
    hotKeys_.removeAllOf(pid);
    statusItems_.removeAllOf(pid);
    shownWindows_.removeAllOf(pid);
}

std::string Desktop::bundlePath() const {
    std::lock_guard lock(mutex_);
    return bundlePath_;
}

void Desktop::setBundlePath(std::string path) {
    std::lock_guard lock(mutex_);
    bundlePath_ = std::move(path);
}

std::optional<std::string> Desktop::bundleIdentifier() const {
    // Needs no lock, as config_ is const.
    return config_.bundleID;
}

void Desktop::installBundleIfMissing(const std::string& path) {
    auto real = sandbox_.realPath(path);
    std::error_code ignored;
    // Whatever already exists at the path is left as it is, even if its contents differ from the
    // bundle made here.
    if (!real || fs::exists(*real, ignored))
        return;
    fs::create_directories(*real / "Contents" / "MacOS", ignored);
    PropertyDictionary info{
        {"CFBundleName", PropertyValue("Tuckly")},
        {"CFBundleExecutable", PropertyValue("Tuckly")},
        {"CFBundlePackageType", PropertyValue("APPL")},
        {"LSUIElement", PropertyValue(true)},
    };
    // Without an identifier the key is left out altogether, matching tucklyDomainName(), which
    // then falls back to the process name.
    if (config_.bundleID)
        info.emplace("CFBundleIdentifier", PropertyValue(*config_.bundleID));
    std::ofstream(*real / "Contents" / "Info.plist") << toXmlPropertyList(info);
    std::ofstream(*real / "Contents" / "MacOS" / "Tuckly") << "#!/bin/sh\n# Tuckly (simulated)\n";
}

DefaultsDomain& Desktop::defaultsDomain(const std::string& name) const {
    std::lock_guard lock(domainsMutex_);
    // Domains are made on first use and never removed. The map holds them by pointer, so a
    // reference handed out earlier stays valid while others are added.
    auto& domain = domains_[name];
    if (!domain) {
        // The path as seen inside the simulated machine, without the sandbox root that
        // defaultsFile() puts in front.
        const std::string shown =
            config_.home + "/Library/Preferences/" + safeFileName(name) + ".plist";
        // The callback writes to the mutable log_ directly because this method is const and
        // logSystem() is not.
        domain = std::make_unique<DefaultsDomain>(
            defaultsFile(name), shown,
            [this](const std::string& line) { log_.add(now(), kSystemProcessName, line); });
    }
    return *domain;
}

std::string Desktop::tucklyDomainName() const {
    return config_.bundleID.value_or(kTucklyProcessName);
}

fs::path Desktop::defaultsFile(const std::string& name) const {
    // The home folder must be an absolute path. Its leading slash is dropped because appending an
    // absolute path would replace the sandbox root: "/Users/a" is joined as "Users/a".
    fs::path folder = sandbox_.root() / config_.home.substr(1) / "Library" / "Preferences";
    return folder / (safeFileName(name) + ".plist");
}

FaultConfig Desktop::faults() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

void Desktop::setFaults(const FaultConfig& faults) {
    std::lock_guard lock(mutex_);
    faults_ = faults;
}

PermissionsConfig Desktop::permissions() const {
    std::lock_guard lock(mutex_);
    return permissions_;
}

void Desktop::setPermissions(const PermissionsConfig& permissions) {
    std::lock_guard lock(mutex_);
    permissions_ = permissions;
}

std::string Desktop::language() const {
    std::lock_guard lock(mutex_);
    return language_;
}

void Desktop::setLanguage(const std::string& language) {
    std::lock_guard lock(mutex_);
    language_ = language;
}

std::optional<PropertyValue> Desktop::controlCenterValue(const std::string& ccKey) const {
    std::lock_guard lock(mutex_);
    auto found = controlCenter_.find(ccKey);
    if (found == controlCenter_.end())
        return std::nullopt;
    return found->second;
}

void Desktop::setControlCenterValue(const std::string& ccKey, std::optional<PropertyValue> value) {
    const auto row = std::find_if(systemItemCatalogue().begin(), systemItemCatalogue().end(),
                                  [&](const SystemItem& item) { return item.ccKey == ccKey; });
    const std::int64_t* number = value ? value->get<std::int64_t>() : nullptr;
    // Worked out before the value is moved into the map below, since number points into it. 18 (16
    // + 2) puts the item on the bar; 8, a value that is not an integer, or no value takes it off.
    const bool inMenuBar = number && (*number & kControlCenterInMenuBar) != 0;
    std::lock_guard lock(mutex_);
    if (value)
        controlCenter_.insert_or_assign(ccKey, std::move(*value));
    else
        controlCenter_.erase(ccKey);
    // A key outside the catalogue is stored all the same but has no item on the bar to change.
    if (row == systemItemCatalogue().end())
        return;
    // True only when the set really changed, so writing the same state again does not cause a new
    // layout.
    const bool changed = inMenuBar ? shownSystemItems_.insert(row->key).second
                                   : shownSystemItems_.erase(row->key) > 0;
    if (changed)
        ++systemItemsRevision_;
}

std::vector<std::string> Desktop::systemItemKeys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    // Walks the fixed order rather than the set, which is sorted by name; this is how an item
    // shown again gets its old place back.
    for (const auto& key : systemItemOrder_) {
        if (shownSystemItems_.contains(key))
            keys.push_back(key);
    }
    return keys;
}

LoginItemStatus Desktop::loginItemStatus() const {
    return loginItems_.status(tucklyDomainName());
}

bool Desktop::setLoginItemStatus(LoginItemStatus status) {
    return loginItems_.setStatus(tucklyDomainName(), status);
}

void Desktop::recordActivation() {
    const TimePoint time = now();
    {
        // The lock ends with this block because activateApp() takes the same mutex, which is not
        // recursive.
        std::lock_guard lock(mutex_);
        activations_.push_back(time);
    }
    for (const RunningApp& app : apps_.apps()) {
        if (app.isTuckly)
            activateApp(app.config.pid);
    }
}

void Desktop::activateApp(pid_t pid) {
    std::optional<pid_t> previous;
    {
        std::lock_guard lock(mutex_);
        // Reads the old app and sets the new one in a single step, so two threads coming here at
        // once cannot both see the same predecessor.
        previous = std::exchange(activeApp_, pid);
    }
    // With 10 active, activating 20 deactivates 10 and then activates 20. Activating 20 again
    // skips the deactivation, so its windows are not hidden in between.
    if (previous && *previous != pid)
        shownWindows_.appDeactivated(*previous);
    shownWindows_.appActivated(pid);
}

std::optional<pid_t> Desktop::activeApp() const {
    std::lock_guard lock(mutex_);
    return activeApp_;
}

std::vector<TimePoint> Desktop::activations() const {
    std::lock_guard lock(mutex_);
    return activations_;
}

void Desktop::recordWindowCapture() {
    const TimePoint time = now();
    std::lock_guard lock(mutex_);
    windowCaptures_.push_back(time);
}

std::vector<TimePoint> Desktop::windowCaptures() const {
    std::lock_guard lock(mutex_);
    return windowCaptures_;
}

void Desktop::recordOpenedURL(const std::string& url) {
    std::lock_guard lock(mutex_);
    openedURLs_.push_back(url);
}

std::vector<std::string> Desktop::openedURLs() const {
    std::lock_guard lock(mutex_);
    return openedURLs_;
}

void Desktop::recordOpenRequest(const OpenRequest& request) {
    std::lock_guard lock(mutex_);
    openRequests_.push_back(request);
}

std::vector<OpenRequest> Desktop::openRequests() const {
    std::lock_guard lock(mutex_);
    return openRequests_;
}

void Desktop::recordScreenCaptureRequest() {
    std::lock_guard lock(mutex_);
    ++screenCaptureRequests_;
}

int Desktop::screenCaptureRequests() const {
    std::lock_guard lock(mutex_);
    return screenCaptureRequests_;
}

void Desktop::setPendingRelaunch(std::string path) {
    std::lock_guard lock(mutex_);
    pendingRelaunch_ = std::move(path);
}

std::optional<std::string> Desktop::takePendingRelaunch() {
    std::lock_guard lock(mutex_);
    // Empties the request while reading it, so one relaunch is handed out once; pendingRelaunch()
    // looks without taking.
    return std::exchange(pendingRelaunch_, std::nullopt);
}

std::optional<std::string> Desktop::pendingRelaunch() const {
    std::lock_guard lock(mutex_);
    return pendingRelaunch_;
}

int Desktop::accessibilityPrompts() const {
    const auto prompts = permissionPrompts_.prompts();
    return static_cast<int>(std::count_if(prompts.begin(), prompts.end(), [](const auto& prompt) {
        return prompt.permission == SimPermission::accessibility;
    }));
}

ClockHit Desktop::clockHit() const {
    std::lock_guard lock(mutex_);
    return clockHit_;
}

void Desktop::setClockHit(ClockHit hit) {
    std::lock_guard lock(mutex_);
    clockHit_ = hit;
}

std::vector<OpenAppMenu> Desktop::openAppMenus() const {
    std::vector<OpenAppMenu> menus = appMenus_.openMenus();
    // Filters only this copy; the menus recorded in appMenus_ stay.
    std::erase_if(menus, [this](const OpenAppMenu& menu) { return !apps_.isPidInUse(menu.owner); });
    return menus;
}

pid_t Desktop::menuBarAgentPid() const {
    auto agents = apps_.withBundleIdentifier(kMenuBarAgentBundleID);
    // Gives 0 when no agent runs, the same value layoutInput() leaves in that case.
    return agents.empty() ? 0 : agents.front().config.pid;
}

void Desktop::noteStatusItemsRead(pid_t pid) {
    if (!apps_.noteStatusItemsRead(pid))
        return;
    // Counted before the main loop is woken, so the look that follows finds a new key and lays the
    // bars out again.
    ++shiftRevision_;  // its items move: the bars change
    showChangeMadeInBackground();
}

// Gathers each part under that part's own lock, so it is not one snapshot of the machine.
// menuBars() copes with changes in between by reading its key first.
BarLayoutInput Desktop::layoutInput() const {
    BarLayoutInput input;
    input.screens = config_.screens;
    input.clockWidth = config_.clockWidth;
    input.restriction = assessmentMode_.configurationInForce();

    const std::vector<RunningApp> running = apps_.apps();
    for (const auto& app : running) {
        if (app.config.bundleID == kMenuBarAgentBundleID && input.agentPid == 0)
            input.agentPid = app.config.pid;
    }
    for (const auto& key : systemItemKeys())
        input.systemItems.push_back({key, catalogueCode(key), systemItemWidth(key)});

    for (const auto& app : running) {
        // Tuckly's items are left out here because they come from the status items below.
        if (app.isTuckly || app.config.items.empty())
            continue;
        BarLayoutInput::AppEntry entry;
        entry.pid = app.config.pid;
        entry.key = app.appKey();
        entry.bundleID = app.config.bundleID;
        entry.runsFromApplications = app.runsFromApplicationsFolder();
        for (const auto& item : app.config.items)
            entry.itemWidths.push_back(item.width);
        // Odd counts shift and even ones do not: 0 reads in place, 1 shifted, 2 back in place, 3
        // shifted.
        if (app.statusItemReads % 2 == 1)
            entry.shift = app.config.shiftPoints;
        input.apps.push_back(std::move(entry));
    }

    const auto items = statusItems_.items();
    if (items.empty())
        return input;
    const DefaultsDomain& defaults = tucklyDefaults();
    for (const auto& item : items) {
        BarLayoutInput::OwnEntry entry;
        entry.pid = item.owner;
        entry.length = item.length;
        // An item can outlast its owner's entry in the app list. It then gets a key made from the
        // pid, such as "process:812", and no bundle identifier.
        if (auto owner = apps_.find(item.owner)) {
            entry.key = owner->appKey();
            entry.bundleID = owner->config.bundleID;
            entry.runsFromApplications = owner->runsFromApplicationsFolder();
        } else {
            entry.key = "process:" + std::to_string(item.owner);
        }
        if (auto position = defaults.value(kPositionKeyPrefix + item.autosaveName))
            entry.preferredPosition = positionValue(*position);
        input.ownItems.push_back(std::move(entry));
    }
    return input;
}

Desktop::LayoutKey Desktop::layoutKey() const {
    // The values follow the field order of LayoutKey. Screens and clock width are absent because
    // they never change.
    LayoutKey key{apps_.revision(),      assessmentMode_.revision(),  statusItems_.revision(),
                  shiftRevision_.load(), systemItemsRevision_.load(), {}};
    const auto items = statusItems_.items();
    if (!items.empty()) {
        const DefaultsDomain& defaults = tucklyDefaults();
        for (const auto& item : items) {
            auto position = defaults.value(kPositionKeyPrefix + item.autosaveName);
            // A missing position still takes a slot, so the list stays in step with the items and
            // storing or removing a position alters the key.
            key.positions.push_back(position ? positionValue(*position) : std::nullopt);
        }
    }
    return key;
}

std::shared_ptr<const Desktop::MenuBars> Desktop::menuBars() const {
    // The key is read before the layout is made: a change meanwhile makes the next read lay
    // the bars out again.
    LayoutKey key = layoutKey();
    // Held through the whole layout, so readers arriving together wait for one result instead of
    // each making their own. The layout takes mutex_ and domainsMutex_ inside this lock, so
    // neither may be held by a caller.
    std::lock_guard lock(layoutMutex_);
    if (laidOut_ && laidOutFor_ == key)
        return laidOut_;
    const BarLayoutInput input = layoutInput();
    std::vector<BarItem> items = layOutMenuBars(input);
    // Built before the items are moved into the result on the next line.
    BarItemIndex index(items);
    // Readers share an immutable result: one who still holds the previous bars keeps them intact
    // after this replaces them.
    laidOut_ = std::make_shared<const MenuBars>(
        MenuBars{input.agentPid, std::move(items), std::move(index)});
    laidOutFor_ = std::move(key);
    return laidOut_;
}

}  // namespace tuckly::sim
