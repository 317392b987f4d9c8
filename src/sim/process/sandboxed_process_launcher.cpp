/*
 * Serves the app's requests to start programs: a tccutil call is answered in-process, a shell
 * command runs for real under bubblewrap, and anything else is refused with a null handle. launch
 * picks the path, and runShell goes on only after isolationProblem, usableSandboxRoot and
 * installStandInTools have all succeeded. Each start adds an Entry to entries_, which the
 * inspecting and waiting methods read under entriesMutex_. A tccutil run inside a shell only
 * leaves a line on the sandbox's disk, so its reset takes effect when waitForAll or
 * applyRecordedResets is called.
 */
#include "sim/process/sandboxed_process_launcher.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "sim/process/spawned_process.h"
#include "sim/process/stand_in_tools.h"

namespace tuckly::sim {

namespace {

constexpr std::chrono::hours kLongestWait{24};

// A tool the simulator answers itself: it has already finished when it is handed out, but a
// wait for it still runs the work that is due, as a wait on the Mac does.
class FinishedChild final : public ChildProcess {
  public:
    FinishedChild(int status, std::function<void()> runDueWork)
        : status_(status), runDueWork_(std::move(runDueWork)) {}
    int waitUntilExit() override {
        if (runDueWork_)
            runDueWork_();
        return status_;
    }

  private:
    int status_;
    std::function<void()> runDueWork_;
};

class SpawnedChild final : public ChildProcess {
  public:
    SpawnedChild(std::shared_ptr<SpawnedProcess> process, std::function<void()> runDueWork)
        : process_(std::move(process)), runDueWork_(std::move(runDueWork)) {}
    // Dropping the handle neither waits for the child nor stops it.
    int waitUntilExit() override {
        // Due work runs first because the next call can block until the child exits.
        if (runDueWork_)
            runDueWork_();
        return process_->waitUntilExit();
    }

  private:
    std::shared_ptr<SpawnedProcess> process_;
    std::function<void()> runDueWork_;
};

}  // namespace

// One started process. Exactly one of process and answeredStatus is set: runShell stores the child
// without a status, runTccutil a status with a null child.
struct SandboxedProcessLauncher::Entry {
    std::string executable;
    std::vector<std::string> arguments;
    TimePoint startTime;
    std::shared_ptr<SpawnedProcess> process;  // none for the tools the simulator answers
    std::optional<int> answeredStatus;
};

SandboxedProcessLauncher::SandboxedProcessLauncher(Options options)
    : options_(std::move(options)), created_(std::chrono::steady_clock::now()) {
    if (!options_.now) {
        // The lambda holds a copy of created_, not a pointer to the launcher, so a copy of it does
        // not depend on the launcher's lifetime.
        options_.now = [created = created_] {
            return TimePoint{Duration{std::chrono::steady_clock::now() - created}};
        };
    }
    if (!options_.log)
        options_.log = [](const std::string& message) { std::cerr << message << '\n'; };
}

SandboxedProcessLauncher::~SandboxedProcessLauncher() {
    // Children that have finished are reaped; the others run on, as they would on the Mac.
    for (auto& entry : entries_) {
        if (entry.process)
            entry.process->poll();
    }
}

std::unique_ptr<ChildProcess> SandboxedProcessLauncher::launch(
    const std::string& executable, const std::vector<std::string>& arguments,
    bool outputToNullDevice) {
    if (executable == kTccutil)
        return runTccutil(arguments);
    if (executable == kShell)
        return runShell(arguments, outputToNullDevice);
    return refuse(executable, "the simulated Mac has no such program");
}

std::unique_ptr<ChildProcess> SandboxedProcessLauncher::runTccutil(
    const std::vector<std::string>& arguments) {
    const auto reset = parseTccutilArguments(arguments);
    // Applied before record, so the start observer runs after the permission has changed.
    // Arguments that do not parse reset nothing but still count as a start, with status 1.
    if (reset)
        resetPermission(*reset);
    const int status = reset ? 0 : 1;
    record({kTccutil, arguments, options_.now(), nullptr, status});
    return std::make_unique<FinishedChild>(status, options_.runDueWork);
}

std::unique_ptr<ChildProcess> SandboxedProcessLauncher::runShell(
    const std::vector<std::string>& arguments, bool outputToNullDevice) {
    if (arguments.size() < 2 || arguments[0] != "-c")
        return refuse(kShell, "only \"sh -c <command>\" is run");
    if (auto problem = isolationProblem())
        return refuse(kShell, *problem);

    std::string error;
    const auto root = usableSandboxRoot(options_.sandboxRoot, error);
    if (!root)
        return refuse(kShell, error);
    // Repeated before every shell, since the sandbox's files may have changed after the last one.
    if (auto installError = installStandInTools(*root))
        return refuse(kShell, *installError);

    const auto output = outputToNullDevice ? SpawnedProcess::Output::nullDevice
                                           : SpawnedProcess::Output::standardError;
    // bubblewrap itself gets an empty environment; the home folder reaches the shell through its
    // arguments.
    auto process = SpawnedProcess::spawn(
        options_.bubblewrap.string(), bubblewrapArguments(*root, options_.home, kShell, arguments),
        {}, output, error);
    if (!process)
        return refuse(kShell, error);
    // The entry takes its own share of the child here, before the next line moves the pointer
    // away, so the child can still be polled after the caller drops its handle.
    record({kShell, arguments, options_.now(), process, std::nullopt});
    return std::make_unique<SpawnedChild>(std::move(process), options_.runDueWork);
}

std::unique_ptr<ChildProcess> SandboxedProcessLauncher::refuse(const std::string& executable,
                                                               const std::string& why) {
    options_.log("Refused to start " + executable + ": " + why);
    return nullptr;
}

void SandboxedProcessLauncher::record(Entry entry) {
    // Called under the lock, so that an observer being removed is never called afterwards.
    std::lock_guard lock(entriesMutex_);
    entries_.push_back(std::move(entry));
    if (startObserver_)
        startObserver_();
}

void SandboxedProcessLauncher::setStartObserver(std::function<void()> observer) {
    // record holds this lock while it calls the observer, so replacing the observer waits for a
    // call in progress to end.
    std::lock_guard lock(entriesMutex_);
    startObserver_ = std::move(observer);
}

void SandboxedProcessLauncher::resetPermission(const PermissionReset& reset) {
    if (options_.resetPermission)
        options_.resetPermission(reset);
}

std::vector<ProcessRecord> SandboxedProcessLauncher::processes() const {
    std::lock_guard lock(entriesMutex_);
    std::vector<ProcessRecord> records;
    records.reserve(entries_.size());
    for (const auto& entry : entries_) {
        // The true and answeredStatus are right for a tool the simulator answered; a real child
        // overwrites both below.
        ProcessRecord record{entry.executable, entry.arguments, entry.startTime, true,
                             entry.answeredStatus};
        if (entry.process) {
            // poll comes first because it reaps a finished child, and only then is its exit status
            // known.
            record.hasExited = entry.process->poll();
            record.exitStatus = entry.process->exitStatus();
        }
        records.push_back(std::move(record));
    }
    return records;
}

std::size_t SandboxedProcessLauncher::processCount() const {
    std::lock_guard lock(entriesMutex_);
    return entries_.size();
}

std::vector<int> SandboxedProcessLauncher::openExitDescriptors(std::size_t first) const {
    std::lock_guard lock(entriesMutex_);
    std::vector<int> descriptors;
    // Entries are only appended, so an index stays tied to its process: with 5 started and first =
    // 3, those at 3 and 4 are looked at. A first past the end gives an empty list.
    for (std::size_t i = first; i < entries_.size(); ++i) {
        if (!entries_[i].process)
            continue;
        if (const int descriptor = entries_[i].process->openExitDescriptor(); descriptor >= 0)
            descriptors.push_back(descriptor);
    }
    return descriptors;
}

bool SandboxedProcessLauncher::waitForAll(Duration timeout) {
    // The handles are copied so that the lock is free during the wait and other threads can launch
    // and inspect. A process started after the copy is not waited for.
    std::vector<std::shared_ptr<SpawnedProcess>> running;
    {
        std::lock_guard lock(entriesMutex_);
        for (const auto& entry : entries_) {
            if (entry.process)
                running.push_back(entry.process);
        }
    }
    // Bounded so that any timeout converts to the clock without overflow.
    const Duration bounded = std::clamp(timeout, Duration{0}, Duration{kLongestWait});
    // One deadline serves all children: with a timeout of 2 s and three running, the wait ends
    // after about 2 s, not 6. A negative timeout becomes 0, which still polls each child once.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(bounded);
    bool allExited = true;
    // waitUntil stands left of && so that it runs for every child, even after an earlier one has
    // missed the deadline.
    for (const auto& process : running)
        allExited = process->waitUntil(deadline) && allExited;
    // Also done after a timeout, so one shell that still runs does not hold back resets already
    // recorded.
    applyRecordedResets();
    return allExited;
}

void SandboxedProcessLauncher::applyRecordedResets() {
    std::string error;
    const auto root = usableSandboxRoot(options_.sandboxRoot, error);
    if (!root)
        return;
    // Taking the records moves them out of the way, so the next call finds only newer ones.
    for (const auto& reset : takeRecordedResets(*root))
        resetPermission(reset);
}

std::optional<std::string> SandboxedProcessLauncher::isolationProblem() {
    std::lock_guard lock(checkMutex_);
    // A flag of its own is needed because an empty isolationProblem_ also means the check passed.
    // The lock is held during the check, so callers that arrive together share one run.
    if (!checked_) {
        isolationProblem_ = checkBubblewrap(options_.bubblewrap);
        checked_ = true;
    }
    return isolationProblem_;
}

}  // namespace tuckly::sim
