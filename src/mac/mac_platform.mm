#include "mac/mac_platform.h"

namespace tuckly::mac {

MacPlatform::MacPlatform()
    : objcRuntime_(log_),
      platform_{
          .dispatch = dispatch_,
          .application = application_,
          .alerts = alerts_,
          .statusBar = statusBar_,
          .workspace = workspace_,
          .bundle = bundle_,
          .fileManager = fileManager_,
          .userDefaults = userDefaults_,
          .notificationCenter = notificationCenter_,
          .loginItems = loginItems_,
          .log = log_,
          .localization = localization_,
          .screenCaptureAccess = screenCaptureAccess_,
          .objcRuntime = objcRuntime_,
          .images = images_,
          .processLauncher = processLauncher_,
          .eventMonitors = eventMonitors_,
          .accessibility = accessibility_,
          .preferences = preferences_,
          .processInfo = processInfo_,
          .windows = windows_,
          .screens = screens_,
          .windowList = windowList_,
          .screenCapture = screenCapture_,
          .panelHost = panelHost_,
          .textMetrics = textMetrics_,
          .hotKeys = hotKeys_,
          .shared = shared_,
      } {}

}  // namespace tuckly::mac
