/*
 * Runs one background thread that blocks in poll on an eventfd, an inotify instance and one exit
 * descriptor for each process still watched. A round that finds a change settles briefly, drains
 * again, renews the folder watches and then calls the callback. The start observer and the
 * destructor reach the thread through the eventfd, so the watch map and the descriptor list need
 * no lock.
 */
#include "sim/serve/change_watcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <set>
#include <system_error>

#include "sim/machine.h"

namespace tuckly::sim {

namespace fs = std::filesystem;

namespace {

// The last two are conditions, not events: a path that is a file or a symbolic link gets no watch.
constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                        IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF |
                                        IN_ONLYDIR | IN_DONT_FOLLOW;

void closeDescriptor(int& descriptor) {
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
}

}  // namespace

// substr(1) drops the leading slash, since joining an absolute path would discard the root:
// "/Users/a/Library" under "/tmp/m" must become "/tmp/m/Users/a/Library".
ChangeWatcher::ChangeWatcher(Machine& machine, std::function<void()> wake)
    : launcher_(machine.processLauncher()),
      wake_(std::move(wake)),
      library_(machine.root() / (machine.desktop().home() + "/Library").substr(1)),
      fixedFolders_{machine.root() / "Applications",
                    machine.root() / (machine.desktop().home() + "/.Trash").substr(1)},
      inotify_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
      wakeup_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    // Set before the thread exists: a start in between leaves a count in the eventfd, which the
    // first poll sees.
    launcher_.setStartObserver([this] { poke(); });
    thread_ = std::thread([this] { run(); });
}

ChangeWatcher::~ChangeWatcher() {
    launcher_.setStartObserver(nullptr);
    // The flag goes up before the poke; otherwise the thread could wake, find it unset and sleep
    // again.
    stopping_ = true;
    poke();
    thread_.join();
    for (int& descriptor : exitDescriptors_)
        closeDescriptor(descriptor);
    closeDescriptor(inotify_);
    closeDescriptor(wakeup_);
}

// Pokes add up in the eventfd's counter, so several before a read make one wake-up.
void ChangeWatcher::poke() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wakeup_, &one, sizeof one);
}

void ChangeWatcher::run() {
    watchFolders();
    watchNewProcesses();
    while (!stopping_) {
        std::vector<pollfd> waits{{wakeup_, POLLIN, 0}, {inotify_, POLLIN, 0}};
        for (int descriptor : exitDescriptors_)
            waits.push_back({descriptor, POLLIN, 0});
        // poll skips a negative descriptor, so exits are still noticed without inotify. After a
        // signal, revents are still zero and the round goes on.
        if (::poll(waits.data(), waits.size(), -1) < 0 && errno != EINTR)
            return;
        if (stopping_)
            return;
        // Reading resets the counter; left unread, it would make every later poll return at once.
        if (waits[0].revents != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const auto read = ::read(wakeup_, &count, sizeof count);
            watchNewProcesses();
        }
        bool changed = drainFolderEvents();
        // The call stands left of || so that it runs even when a folder has changed already.
        changed = reapExitedProcesses() || changed;
        if (!changed)
            continue;
        // A burst (a recursive delete, a shell's last steps and its exit) becomes one wake-up.
        pollfd stop{wakeup_, POLLIN, 0};
        ::poll(&stop, 1, kSettleMilliseconds);
        // A new process also cuts the settling short; its count stays unread, so the next poll
        // returns at once and handles it.
        if (stopping_)
            return;
        // Results are ignored because the wake-up is already due; draining keeps the same burst
        // from causing another.
        drainFolderEvents();
        reapExitedProcesses();
        watchFolders();
        wake_();
    }
}

// Inotify does not look into subfolders, so each gets its own watch. A folder that cannot be
// watched yet is tried again after the next change.
void ChangeWatcher::watchFolders() {
    if (inotify_ < 0)
        return;
    std::set<fs::path> wanted(fixedFolders_.begin(), fixedFolders_.end());
    wanted.insert(library_);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(library_, error)) {
        if (entry.is_directory(error) && !entry.is_symlink(error))
            wanted.insert(entry.path());
    }
    for (auto it = folderWatches_.begin(); it != folderWatches_.end();) {
        if (wanted.contains(it->first)) {
            ++it;
            continue;
        }
        ::inotify_rm_watch(inotify_, it->second);
        it = folderWatches_.erase(it);
    }
    for (const auto& folder : wanted) {
        if (folderWatches_.contains(folder))
            continue;
        if (const int watch = ::inotify_add_watch(inotify_, folder.c_str(), kFolderEvents);
            watch >= 0)
            folderWatches_.emplace(folder, watch);
    }
}

// With 3 seen and 5 started, the launcher is asked from 3 on.
void ChangeWatcher::watchNewProcesses() {
    const std::size_t count = launcher_.processCount();
    if (count == processesSeen_)
        return;
    for (int descriptor : launcher_.openExitDescriptors(processesSeen_))
        exitDescriptors_.push_back(descriptor);
    processesSeen_ = count;
}

bool ChangeWatcher::drainFolderEvents() {
    if (inotify_ < 0)
        return false;
    bool changed = false;
    alignas(inotify_event) std::array<char, 16 * 1024> buffer{};
    for (;;) {
        const ssize_t length = ::read(inotify_, buffer.data(), buffer.size());
        if (length <= 0)
            return changed;
        changed = true;
        for (ssize_t offset = 0; offset < length;) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + offset, sizeof event);
            // A folder that went away: forget its watch, so that a new one by the same name is
            // watched again.
            if ((event.mask & IN_IGNORED) != 0) {
                const int gone = event.wd;
                std::erase_if(folderWatches_,
                              [gone](const auto& watch) { return watch.second == gone; });
            }
            // Records vary in length: a 16-byte header with a 16-byte padded name puts the next
            // one at 32.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
}

bool ChangeWatcher::reapExitedProcesses() {
    const auto before = exitDescriptors_.size();
    // A process descriptor turns readable at exit, and the zero timeout only asks.
    std::erase_if(exitDescriptors_, [](int descriptor) {
        pollfd exited{descriptor, POLLIN, 0};
        if (::poll(&exited, 1, 0) <= 0)
            return false;
        ::close(descriptor);
        return true;
    });
    return exitDescriptors_.size() != before;
}

}  // namespace tuckly::sim
