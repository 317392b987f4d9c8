#pragma once

// A real child process of the simulator, started with posix_spawn. Its standard input is the
// null device and it inherits no other descriptor of ours beyond the standard streams (the
// simulator's sockets and files stay private). It runs in a session of its own, so it is not
// stopped with the simulator's terminal or process group, as a child the app leaves behind on
// the Mac is not stopped when the app quits.
//
// Waiting is safe from several threads at once: whichever thread reaps the child records its
// status for the others.

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tuckly::sim {

class SpawnedProcess {
  public:
    enum class Output {
        nullDevice,     // standard output and error go to the null device
        standardError,  // both go to our standard error (our standard output may carry a
                        // protocol that a child must not write into)
    };

    // Starts executable (an absolute path, not searched for) with argv[0] = executable, the
    // arguments and the given environment. Null when it could not be started; then error says
    // why.
    static std::shared_ptr<SpawnedProcess> spawn(const std::string& executable,
                                                 const std::vector<std::string>& arguments,
                                                 const std::vector<std::string>& environment,
                                                 Output output, std::string& error);

    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;

    pid_t pid() const { return pid_; }

    // Blocks until the child has exited; its exit status (128 + the signal for a child killed
    // by a signal), or -1 when the status could not be learned.
    int waitUntilExit();

    // Reaps the child if it has exited, without blocking; true once it has exited.
    bool poll();

    // Polls until the child has exited or the deadline has passed; true when it has exited.
    bool waitUntil(std::chrono::steady_clock::time_point deadline);

    // A descriptor that becomes readable once the child has exited (a pidfd, close-on-exec),
    // for a caller that waits on several things at once; the caller closes it. -1 once the
    // child has been reaped (its pid may name another process by then) or where the kernel
    // has no pidfd.
    int openExitDescriptor();

    // Sends SIGKILL to a child that is still running.
    void kill();

    // Known once exited; none while running or when the status could not be learned.
    std::optional<int> exitStatus() const;
    bool hasExited() const;

  private:
    explicit SpawnedProcess(pid_t pid) : pid_(pid) {}
    // With mutex_ held.
    bool reapLocked();

    const pid_t pid_;
    mutable std::mutex mutex_;
    bool exited_ = false;
    std::optional<int> exitStatus_;
};

}  // namespace tuckly::sim
