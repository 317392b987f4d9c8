#include "app/entry.h"

#include "app/app_delegate.h"
#include "platform/platform.h"

namespace tuckly {

int applicationMain(Platform& platform) {
    // The delegate lives for the whole run; the application object does not own it.
    AppDelegate delegate(platform);
    platform.application.setDelegate(&delegate);
    // On macOS run never returns: everything the app does at its end happens in the
    // delegate's applicationWillTerminate. What follows only unwinds where run does return
    // (the simulator), and does nothing anyone can see.
    platform.application.run();
    platform.application.setDelegate(nullptr);
    return 0;
}

}  // namespace tuckly
