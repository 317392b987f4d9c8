#include "app/entry.h"

#include "app/app_delegate.h"
#include "platform/platform.h"

namespace tuckly {

int applicationMain(Platform& platform) {
    // The delegate lives for the whole run; the application object does not own it.
    AppDelegate delegate(platform);
    platform.application.setDelegate(&delegate);
    platform.application.run();
    platform.application.setDelegate(nullptr);
    return 0;
}

}  // namespace tuckly
