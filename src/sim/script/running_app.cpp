#include "sim/script/running_app.h"

#include "app/app_delegate.h"
#include "sim/machine.h"
#include "sim/ports/sim_application.h"
#include "status/status_controller.h"

namespace tuckly::sim {

StatusController* statusControllerOf(Machine& machine) {
    AppProcess* app = machine.app();
    if (!app || app->isTerminated())
        return nullptr;
    auto* delegate = dynamic_cast<AppDelegate*>(app->application().delegate());
    return delegate ? delegate->status().get() : nullptr;
}

}  // namespace tuckly::sim
