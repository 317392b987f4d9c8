#pragma once

// Everything the core may use of the system, handed to it at construction. A backend (the
// simulated macOS, later the AppKit adapters) owns the services; the core only borrows them.

#include "platform/accessibility.h"
#include "platform/alert.h"
#include "platform/application.h"
#include "platform/bundle.h"
#include "platform/dispatch.h"
#include "platform/event_monitors.h"
#include "platform/file_manager.h"
#include "platform/hot_keys.h"
#include "platform/image.h"
#include "platform/localization.h"
#include "platform/login_items.h"
#include "platform/notification_center.h"
#include "platform/objc_runtime.h"
#include "platform/panel_host.h"
#include "platform/preferences.h"
#include "platform/process_info.h"
#include "platform/process_launcher.h"
#include "platform/screen_capture.h"
#include "platform/screen_capture_access.h"
#include "platform/screens.h"
#include "platform/shared_instances.h"
#include "platform/status_bar.h"
#include "platform/system_log.h"
#include "platform/text_metrics.h"
#include "platform/user_defaults.h"
#include "platform/window_list.h"
#include "platform/windows.h"
#include "platform/workspace.h"

namespace tuckly {

struct Platform {
    Dispatch& dispatch;
    Application& application;
    Alerts& alerts;
    StatusBar& statusBar;
    Workspace& workspace;
    Bundle& bundle;
    FileManager& fileManager;
    UserDefaults& userDefaults;
    NotificationCenter& notificationCenter;
    LoginItems& loginItems;
    SystemLog& log;
    Localization& localization;
    ScreenCaptureAccess& screenCaptureAccess;
    ObjcRuntime& objcRuntime;
    Images& images;
    ProcessLauncher& processLauncher;
    EventMonitors& eventMonitors;
    Accessibility& accessibility;
    Preferences& preferences;
    ProcessInfo& processInfo;
    Windows& windows;
    Screens& screens;
    WindowList& windowList;
    ScreenCapture& screenCapture;
    PanelHost& panelHost;
    TextMetrics& textMetrics;
    HotKeys& hotKeys;

    // Per-process singletons (Settings.shared, scanQueue).
    SharedInstances& shared;
};

}  // namespace tuckly
