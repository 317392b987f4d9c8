#pragma once

// One running Tuckly process on the simulated Mac: its pid, its dispatch (the main queue and
// background work of this process only) and one instance of every port, handed to the core as
// a Platform. Made and ended by the Machine; the core runs inside it through applicationMain.

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "sim/model/desktop.h"
#include "sim/runloop/process_dispatch.h"

namespace tuckly::sim {

class SimApplication;
class SimPanelHost;
class SimWindows;

class AppProcess {
  public:
    AppProcess(Desktop& desktop, ProcessLauncher& processLauncher, pid_t pid,
               std::string bundlePath, std::optional<std::string> bundleIdentifier);
    ~AppProcess();
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    pid_t pid() const { return pid_; }
    const std::string& bundlePath() const { return bundlePath_; }
    const std::optional<std::string>& bundleIdentifier() const { return bundleIdentifier_; }

    Platform& platform();
    ProcessDispatch& dispatch();
    SimApplication& application();
    // The process's floating panel (the second row), as the window server shows it.
    SimPanelHost& panelHost();
    // The windows the app made (Settings, Welcome).
    SimWindows& windows();
    // The bundle language its texts come from, chosen at launch ("en" when none matched).
    const std::string& language() const;

    // terminate: has run (applicationWillTerminate was called; pending work is dropped).
    bool isTerminated() const;
    // Drops the process's pending work and waits for its background work. Main thread.
    void shutdown();

  private:
    struct Services;

    pid_t pid_;
    std::string bundlePath_;
    std::optional<std::string> bundleIdentifier_;
    std::unique_ptr<Services> services_;
};

}  // namespace tuckly::sim
