#pragma once

// Child processes on the simulated Mac. The app's tools are served as follows:
//
//   "/usr/bin/tccutil" reset <service> [<bundle id>]   handled by the simulator: the permission
//        ("Accessibility" or "ScreenCapture") is reset through resetPermission; exit status 0,
//        or 1 for anything tccutil would refuse.
//   "/bin/sh" -c <command> ...                          run for real by the system's shell,
//        isolated by bubblewrap with the sandbox folder as its whole disk (see bubblewrap.h),
//        the stand-in tools of stand_in_tools.h at /usr/bin and HOME set to the home folder.
//        When that isolation is not available (no bubblewrap, or it fails its self-check, or
//        the sandbox folder is unusable) the launch is refused and the reason logged: the
//        command never runs against the real disk.
//   anything else                                       refused.
//
// A shell reads nothing (its standard input is the null device) and its inherited output goes
// to the simulator's standard error, never to its standard output, which may carry the script
// protocol. Every process started is recorded for inspection. A shell is not stopped when the
// app quits; waitForAll waits for it in real time.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/process_launcher.h"
#include "platform/time.h"
#include "sim/process/bubblewrap.h"
#include "sim/process/permission_reset.h"

namespace tuckly::sim {

class SpawnedProcess;

struct ProcessRecord {
    std::string executable;
    std::vector<std::string> arguments;
    TimePoint startTime;
    bool hasExited = false;
    std::optional<int> exitStatus;  // once exited, when known
};

class SandboxedProcessLauncher final : public ProcessLauncher {
  public:
    static constexpr const char* kTccutil = "/usr/bin/tccutil";
    static constexpr const char* kShell = "/bin/sh";

    struct Options {
        // The real folder standing for the simulated Mac's disk.
        std::filesystem::path sandboxRoot;
        // The user's home folder on that disk, e.g. "/Users/ann": the defaults stand-in finds
        // the domain files under its Library/Preferences.
        std::string home;
        // Resets a simulated permission. Called on the thread that launches the tool, or that
        // calls waitForAll or applyRecordedResets for resets made by a sandboxed shell.
        std::function<void(const PermissionReset&)> resetPermission;
        // The clock for start times; by default real seconds since the launcher was made.
        std::function<TimePoint()> now;
        // Why a launch was refused; by default written to standard error.
        std::function<void(const std::string&)> log;
        // Called by a wait for a child (waitUntilExit) before it returns or blocks. On the Mac
        // the wait runs the calling thread's run loop in its default mode, so main-thread work
        // that is due (a timer a modal loop held back, a main-queue block) runs inside it.
        // None: nothing runs.
        std::function<void()> runDueWork = {};
        std::filesystem::path bubblewrap = kBubblewrapPath;
    };

    explicit SandboxedProcessLauncher(Options options);
    ~SandboxedProcessLauncher() override;

    std::unique_ptr<ChildProcess> launch(const std::string& executable,
                                         const std::vector<std::string>& arguments,
                                         bool outputToNullDevice) override;

    // Every process started, in order. Safe from any thread.
    std::vector<ProcessRecord> processes() const;

    // Called after each process is started, on the thread that started it and under the
    // launcher's lock (it must not call the launcher); none to stop. Safe from any thread.
    void setStartObserver(std::function<void()> observer);

    // How many processes have been started. Safe from any thread.
    std::size_t processCount() const;
    // For each process started from the `first`th on (0: the first) that still runs, a
    // descriptor that becomes readable when it exits (SpawnedProcess::openExitDescriptor;
    // the caller closes them). Safe from any thread.
    std::vector<int> openExitDescriptors(std::size_t first) const;

    // Waits, in real time and at most timeout, until every process started has exited, then
    // applies the resets their shells recorded. True when all have exited.
    bool waitForAll(Duration timeout);

    // Applies the permission resets recorded by the tccutil stand-in since the last call.
    void applyRecordedResets();

    // None when sandboxed shells can run, else why not. The first call runs bubblewrap's
    // self-check; its answer is kept.
    std::optional<std::string> isolationProblem();

  private:
    struct Entry;

    std::unique_ptr<ChildProcess> runTccutil(const std::vector<std::string>& arguments);
    std::unique_ptr<ChildProcess> runShell(const std::vector<std::string>& arguments,
                                           bool outputToNullDevice);
    std::unique_ptr<ChildProcess> refuse(const std::string& executable, const std::string& why);
    void record(Entry entry);
    void resetPermission(const PermissionReset& reset);

    Options options_;
    std::chrono::steady_clock::time_point created_;

    std::mutex checkMutex_;
    bool checked_ = false;
    std::optional<std::string> isolationProblem_;

    mutable std::mutex entriesMutex_;
    std::vector<Entry> entries_;
    std::function<void()> startObserver_;  // under entriesMutex_
};

}  // namespace tuckly::sim
