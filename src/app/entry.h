#pragma once

namespace tuckly {

struct Platform;

// The process entry: creates the application delegate, hands it to the application object and
// runs it. On macOS it never returns (terminate: ends the process); where the application's
// run does return, it returns the exit status 0.
int applicationMain(Platform& platform);

}  // namespace tuckly
