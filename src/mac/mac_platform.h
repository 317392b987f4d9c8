#pragma once

// The macOS backend as one Platform: one of every adapter and the process's shared instances,
// for the life of the process.

#include "mac/mac_accessibility.h"
#include "mac/mac_alerts.h"
#include "mac/mac_application.h"
#include "mac/mac_bundle.h"
#include "mac/mac_dispatch.h"
#include "mac/mac_event_monitors.h"
#include "mac/mac_file_manager.h"
#include "mac/mac_hot_keys.h"
#include "mac/mac_images.h"
#include "mac/mac_localization.h"
#include "mac/mac_login_items.h"
#include "mac/mac_notification_center.h"
#include "mac/mac_objc_runtime.h"
#include "mac/mac_panel_host.h"
#include "mac/mac_preferences.h"
#include "mac/mac_process_info.h"
#include "mac/mac_process_launcher.h"
#include "mac/mac_screen_capture.h"
#include "mac/mac_screen_capture_access.h"
#include "mac/mac_screens.h"
#include "mac/mac_status_bar.h"
#include "mac/mac_system_log.h"
#include "mac/mac_text_metrics.h"
#include "mac/mac_user_defaults.h"
#include "mac/mac_window_list.h"
#include "mac/mac_windows.h"
#include "mac/mac_workspace.h"
#include "platform/platform.h"
#include "platform/shared_instances.h"

namespace tuckly::mac {

class MacPlatform {
  public:
    MacPlatform();
    MacPlatform(const MacPlatform&) = delete;
    MacPlatform& operator=(const MacPlatform&) = delete;

    Platform& platform() { return platform_; }

  private:
    MacDispatch dispatch_;
    MacApplication application_;
    MacAlerts alerts_;
    MacStatusBar statusBar_;
    MacWorkspace workspace_;
    MacBundle bundle_;
    MacFileManager fileManager_;
    MacUserDefaults userDefaults_;
    MacNotificationCenter notificationCenter_;
    MacLoginItems loginItems_;
    MacSystemLog log_;
    MacLocalization localization_;
    MacScreenCaptureAccess screenCaptureAccess_;
    MacObjcRuntime objcRuntime_;
    MacImages images_;
    MacProcessLauncher processLauncher_;
    MacEventMonitors eventMonitors_;
    MacAccessibility accessibility_;
    MacPreferences preferences_;
    MacProcessInfo processInfo_;
    MacWindows windows_;
    MacScreens screens_;
    MacWindowList windowList_;
    MacScreenCapture screenCapture_;
    MacPanelHost panelHost_;
    MacTextMetrics textMetrics_;
    MacHotKeys hotKeys_;
    SharedInstances shared_;
    // Last, so that it is built from the services above and goes first.
    Platform platform_;
};

}  // namespace tuckly::mac
