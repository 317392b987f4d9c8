#pragma once

namespace tuckly {

struct Platform;

// The process entry: creates the application delegate, hands it to the application object and
// runs it until the app terminates. Returns the process's exit status.
int applicationMain(Platform& platform);

}  // namespace tuckly
