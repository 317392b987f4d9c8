#pragma once

// The system status bar of one process: status items live in the desktop's StatusItems (so
// the menu bar lays them out and the machine can click them) for as long as the app holds them.

#include <sys/types.h>

#include <functional>
#include <memory>

#include "platform/status_bar.h"
#include "sim/model/desktop.h"

namespace tuckly::sim {

class SimStatusBar final : public StatusBar {
  public:
    SimStatusBar(Desktop& desktop, pid_t process, std::function<bool()> isTerminated)
        : desktop_(desktop), process_(process), isTerminated_(std::move(isTerminated)) {}

    std::unique_ptr<StatusItem> statusItemWithLength(double length) override;

  private:
    Desktop& desktop_;
    pid_t process_;
    std::function<bool()> isTerminated_;
};

// Opens a menu as the status bar does: recorded in the modal interface, taking a queued choice
// or waiting in a nested loop for a choice or a dismissal; the chosen entry's action runs
// before this returns.
void trackMenu(Desktop& desktop, pid_t process, const Menu& menu,
               const std::function<bool()>& isTerminated);

}  // namespace tuckly::sim
