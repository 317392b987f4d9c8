#pragma once

// Child processes (NSTask).

#include <memory>
#include <string>
#include <vector>

namespace tuckly {

class ChildProcess {
  public:
    virtual ~ChildProcess() = default;
    // waitUntilExit, then terminationStatus. On macOS the wait runs the calling thread's run
    // loop in its default mode, so on the main thread timers and main-queue work may run before
    // it returns; callers must not rely on the app standing still meanwhile.
    virtual int waitUntilExit() = 0;
};

class ProcessLauncher {
  public:
    virtual ~ProcessLauncher() = default;
    // launchAndReturnError: with the executable's file URL and the arguments. With
    // outputToNullDevice, standard output and error go to the null device; otherwise the
    // standard streams are inherited. Null when the process could not be started. The child is
    // not stopped when the app quits, and dropping the returned handle neither waits for it nor
    // stops it.
    virtual std::unique_ptr<ChildProcess> launch(const std::string& executable,
                                                 const std::vector<std::string>& arguments,
                                                 bool outputToNullDevice) = 0;
};

}  // namespace tuckly
