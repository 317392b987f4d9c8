#pragma once

// The running Tuckly's own state, as the script reads it: its status controller, reached
// through the application delegate that the process entry handed to the application object.

namespace tuckly {
class StatusController;
}

namespace tuckly::sim {

class Machine;

// None when no app runs, it has terminated, or its launch has not built the controller yet.
StatusController* statusControllerOf(Machine& machine);

}  // namespace tuckly::sim
