#pragma once

// The running applications of the simulated Mac, in launch order, with everything the system
// knows about each (its status items, its responsiveness). Tuckly is listed while it runs.
// Safe from any thread: the app reads the list from background work.

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/workspace.h"
#include "sim/desktop_config.h"
#include "sim/model/command_error.h"

namespace tuckly::sim {

struct RunningApp {
    AppConfig config;  // pid, identity, status items, latency
    // The .app bundle the executable lives in (the innermost one), if any.
    std::optional<std::string> bundlePath;
    bool isTuckly = false;
    // Accessibility requests the app received before the one being answered.
    int requestsReceived = 0;
    // Reads of its list of menu-bar items: an app with shiftPoints shows its items moved after
    // an odd number of them.
    int statusItemReads = 0;

    // Whether the app leaves an Accessibility request unanswered: hung, or past the requests it
    // answers before stalling.
    bool isStalled() const;

    // The app key of item_model.h: the bundle identifier, else "process:" + executable name,
    // else "process:" + pid.
    std::string appKey() const;
    // The bundle's folder is exactly "/Applications": the restricted mode honours its allow-list
    // only for such apps.
    bool runsFromApplicationsFolder() const;
    // The NSRunningApplication snapshot the workspace hands out.
    RunningApplication snapshot() const;
};

// The innermost ".app" bundle that contains an executable path, if any.
std::optional<std::string> bundlePathOfExecutable(const std::string& executable);
// The path without its last component, as URLByDeletingLastPathComponent's path.
std::string parentFolder(const std::string& path);

// An app as one Accessibility request finds it: what answering needs, without its items.
struct RequestArrival {
    pid_t pid = 0;
    std::string name;
    bool isTuckly = false;
    double latencyMs = 0;
    bool stalled = false;  // RunningApp::isStalled when the request arrived
};

// What drawing one of an app's items needs: the app's name and the item's picture text.
struct ItemLook {
    std::string appName;
    std::optional<std::string> picture;
};

class AppRegistry {
  public:
    AppRegistry();

    std::vector<RunningApp> apps() const;  // launch order
    std::optional<RunningApp> find(pid_t pid) const;
    // The app's name and its key (as `find(pid)->config.name` and `->appKey()`), without
    // copying its items: a state or a window list asks once for each item.
    std::optional<std::string> nameOf(pid_t pid) const;
    std::optional<std::string> keyOf(pid_t pid) const;
    std::vector<RunningApp> withBundleIdentifier(const std::string& bundleIdentifier) const;
    bool isPidInUse(pid_t pid) const;
    // A pid no running or earlier app has used, never below `atLeast`.
    pid_t freshPid(pid_t atLeast) const;

    // Both notify the observers after the change (on the calling thread, outside the lock).
    CommandError add(RunningApp app);
    bool remove(pid_t pid);
    // How a running app answers Accessibility requests from now on (no observer is told: the
    // list of running applications is unchanged); its count of requests received starts again,
    // so an app that stalls after some requests answers that many again. False for an unknown
    // pid.
    bool setResponsiveness(pid_t pid, double latencyMs, bool hung);
    // The app's status items from now on, as when it adds, removes or resizes one. No observer
    // is told (the running applications are the same); the menu bar is laid out again. False
    // for an unknown pid.
    bool setItems(pid_t pid, std::vector<StatusItemConfig> items);
    // An Accessibility request reaches the app: the app as it was when the request arrived,
    // and one more request counted. None for an unknown pid.
    std::optional<RequestArrival> receiveRequest(pid_t pid);
    // The look of the app's item at `index` (no picture text past its last item). None for an
    // unknown pid.
    std::optional<ItemLook> itemLook(pid_t pid, std::size_t index) const;
    // Its list of menu-bar items was read: one more read counted. Whether its items shift
    // (false for an unknown pid).
    bool noteStatusItemsRead(pid_t pid);
    // Grows with every launch and quit, and every change of an app's items.
    std::uint64_t revision() const { return revision_; }

    // Observers of any change. The registration ends when the token is destroyed.
    class Observation;
    std::unique_ptr<Observation> observe(std::function<void()> onChange);

  private:
    struct Observers;
    void notify();
    // The running app with this pid, under the lock; null if none.
    RunningApp* locate(pid_t pid);
    const RunningApp* locate(pid_t pid) const;

    mutable std::mutex mutex_;
    // Every request looks its app up by pid, so a desktop of thousands of apps, or an app of
    // thousands of items, costs each request the same: nothing is copied or searched through.
    std::vector<RunningApp> apps_;
    std::unordered_map<pid_t, std::size_t> indexByPid_;
    pid_t highestPid_ = 0;
    std::atomic<std::uint64_t> revision_{0};
    std::shared_ptr<Observers> observers_;
};

class AppRegistry::Observation {
  public:
    Observation(std::weak_ptr<Observers> observers, std::uint64_t id);
    ~Observation();
    Observation(const Observation&) = delete;
    Observation& operator=(const Observation&) = delete;

  private:
    std::weak_ptr<Observers> observers_;
    std::uint64_t id_;
};

}  // namespace tuckly::sim
