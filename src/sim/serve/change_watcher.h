#pragma once

// What changes on the simulated Mac with no command and no timer of the app behind it: a
// process the app left behind ending (the uninstaller's cleanup shell) and files of the
// simulated disk changing (that shell's work, or a person's in the root folder). The serve
// mode publishes its state when the main thread has nothing left to do, so without this such
// a change would show only at the next command.
//
// One thread waits, without polling, on inotify watches of the folders the state's `files`
// lists ("/Applications", the Trash, the home's Library and each folder in it) and on a pidfd
// of each process the app started that still runs. A burst of changes (a recursive delete)
// is coalesced: after the first change the thread collects what follows for a moment, then
// calls `wake` once, on its own thread. Where the kernel gives no pidfd, an exit shows with
// the next change.

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace tuckly::sim {

class Machine;
class SandboxedProcessLauncher;

class ChangeWatcher {
  public:
    // How long a burst of changes is collected before `wake` runs.
    static constexpr int kSettleMilliseconds = 50;

    ChangeWatcher(Machine& machine, std::function<void()> wake);
    ~ChangeWatcher();  // stops the thread; `wake` is not called afterwards
    ChangeWatcher(const ChangeWatcher&) = delete;
    ChangeWatcher& operator=(const ChangeWatcher&) = delete;

  private:
    void run();
    // Watches the folders that exist now and drops the watches of those gone.
    void watchFolders();
    // Opens exit descriptors for the processes started since the last look.
    void watchNewProcesses();
    // Reads what the descriptors say; true when something changed.
    bool drainFolderEvents();
    bool reapExitedProcesses();
    void poke();

    SandboxedProcessLauncher& launcher_;
    std::function<void()> wake_;
    std::filesystem::path library_;                    // real folders
    std::vector<std::filesystem::path> fixedFolders_;  // "/Applications", the Trash
    int inotify_ = -1;
    int wakeup_ = -1;                                     // an eventfd: a process started, or stop
    std::map<std::filesystem::path, int> folderWatches_;  // only the thread touches these
    std::vector<int> exitDescriptors_;
    std::size_t processesSeen_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace tuckly::sim
