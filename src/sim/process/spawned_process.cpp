#include "sim/process/spawned_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace tuckly::sim {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(5);

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (auto& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

int statusFromWait(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// RAII for the posix_spawn attribute objects.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

std::shared_ptr<SpawnedProcess> SpawnedProcess::spawn(const std::string& executable,
                                                      const std::vector<std::string>& arguments,
                                                      const std::vector<std::string>& environment,
                                                      Output output, std::string& error) {
    std::vector<std::string> argvStrings{executable};
    argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envStrings = environment;
    auto argv = pointersTo(argvStrings);
    auto envp = pointersTo(envStrings);

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (output == Output::nullDevice) {
        posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&setup.actions, STDOUT_FILENO, STDERR_FILENO);
    } else {
        posix_spawn_file_actions_adddup2(&setup.actions, STDERR_FILENO, STDOUT_FILENO);
    }
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);

    // The child starts with default signal handling and nothing blocked, whatever the
    // simulator's threads have set up.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &all);
    posix_spawnattr_setflags(&setup.attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

    pid_t pid = 0;
    const int result = posix_spawn(&pid, executable.c_str(), &setup.actions, &setup.attributes,
                                   argv.data(), envp.data());
    if (result != 0) {
        error = "cannot start " + executable + ": " + std::strerror(result);
        return nullptr;
    }
    return std::shared_ptr<SpawnedProcess>(new SpawnedProcess(pid));
}

bool SpawnedProcess::reapLocked() {
    if (exited_)
        return true;
    int status = 0;
    pid_t reaped = 0;
    do {
        reaped = ::waitpid(pid_, &status, WNOHANG);
    } while (reaped == -1 && errno == EINTR);
    if (reaped == 0)
        return false;
    exited_ = true;
    // -1 (ECHILD): someone else reaped it, or children are reaped automatically; the status is
    // lost but the child is gone.
    if (reaped == pid_)
        exitStatus_ = statusFromWait(status);
    return true;
}

bool SpawnedProcess::poll() {
    std::lock_guard lock(mutex_);
    return reapLocked();
}

int SpawnedProcess::waitUntilExit() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (reapLocked())
                return exitStatus_.value_or(-1);
        }
        // Blocks until the child exits without reaping it, so that the status is recorded
        // under the lock by whichever thread gets there first.
        siginfo_t info{};
        if (::waitid(P_PID, id_t(pid_), &info, WEXITED | WNOWAIT) == -1 && errno != EINTR) {
            std::lock_guard lock(mutex_);
            if (!reapLocked())
                exited_ = true;  // not our child any more: nothing left to wait for
            return exitStatus_.value_or(-1);
        }
    }
}

bool SpawnedProcess::waitUntil(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        if (poll())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

int SpawnedProcess::openExitDescriptor() {
    // Under the lock nobody reaps the child, so the pid still names it.
    std::lock_guard lock(mutex_);
    if (reapLocked())
        return -1;
    // Through syscall: Debian 12's <sys/pidfd.h> declares pidfd_open without C linkage.
    return static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
}

void SpawnedProcess::kill() {
    std::lock_guard lock(mutex_);
    if (!reapLocked())
        ::kill(pid_, SIGKILL);
}

std::optional<int> SpawnedProcess::exitStatus() const {
    std::lock_guard lock(mutex_);
    return exitStatus_;
}

bool SpawnedProcess::hasExited() const {
    std::lock_guard lock(mutex_);
    return exited_;
}

}  // namespace tuckly::sim
