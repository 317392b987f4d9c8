/*
 * Builds the set of ports that one simulated process runs on and hands them out as a Platform.
 * Services owns the ports, and the order of its members decides which may use which while they are
 * built and torn down. AppProcess wraps it and lends out references that are valid only as long as
 * it lives. A process's work stops in dispatch, whether through the application's terminate
 * callback, shutdown or the destructor, and only the terminate callback also reports the exit to
 * the desktop.
 */
#include "sim/app_process.h"

#include "sim/accessibility/sim_accessibility.h"
#include "sim/defaults/sim_user_defaults.h"
#include "sim/events/sim_event_monitors.h"
#include "sim/files/sim_file_manager.h"
#include "sim/keyboard/sim_hot_keys.h"
#include "sim/localization/bundle_resources.h"
#include "sim/panel/sim_panel_host.h"
#include "sim/ports/sim_alerts.h"
#include "sim/ports/sim_application.h"
#include "sim/ports/sim_bundle.h"
#include "sim/ports/sim_images.h"
#include "sim/ports/sim_localization.h"
#include "sim/ports/sim_login_items.h"
#include "sim/ports/sim_notification_center.h"
#include "sim/ports/sim_objc_runtime.h"
#include "sim/ports/sim_preferences.h"
#include "sim/ports/sim_process_info.h"
#include "sim/ports/sim_screen_capture_access.h"
#include "sim/ports/sim_status_bar.h"
#include "sim/ports/sim_system_log.h"
#include "sim/ports/sim_workspace.h"
#include "sim/screens/sim_screen_capture.h"
#include "sim/screens/sim_screens.h"
#include "sim/screens/sim_window_list.h"
#include "sim/text/pango_text_metrics.h"
#include "sim/windows/sim_windows.h"

namespace tuckly::sim {

// Declared in the order of construction; the per-process singletons go first at the end of the
// process, while every port they may use still exists.
struct AppProcess::Services {
    // Members are initialized in the order they are declared below, whatever the order written
    // here, so a port may use only those declared above it. The callbacks capture this and read
    // other members when called, not now. notificationCenter, textMetrics and shared are not named
    // because they are default-constructed. The desktop and the launcher are not owned and must
    // outlive the process.
    Services(Desktop& desktop, ProcessLauncher& launcher, pid_t pid, const std::string& bundlePath,
             const std::optional<std::string>& bundleIdentifier)
        : activity(desktop.activity().of(pid, kTucklyProcessName, /*isTuckly=*/true)),
          dispatch(desktop.runLoop(), &activity),
          // terminate: ends the process right after applicationWillTerminate, as on macOS:
          // its work stops and the system takes back what it showed and held. Whatever runs
          // after that (run returning, destructors) changes nothing anyone can see.
          application(desktop,
                      [this, &desktop, pid] {
                          // Work stops before the desktop is told of the exit; the other way
                          // round, a queued task could still show or hold something after the
                          // system had taken everything back.
                          dispatch.shutdown();
                          desktop.processExited(pid);
                      }),
          alerts(desktop, pid, [this] { return application.isTerminated(); }),
          statusBar(desktop, pid, [this] { return application.isTerminated(); }),
          workspace(desktop, dispatch),
          bundle(bundlePath, bundleIdentifier),
          fileManager(desktop),
          userDefaults(desktop.tucklyDefaults()),
          loginItems(desktop),
          log(desktop),
          // Read once, at launch: a later change of the system's language waits for the next.
          localization(findBundleResources(currentExecutable()).value_or(""), desktop.language(),
                       [&desktop](const std::string& line) {
                           desktop.log().add(desktop.now(), kTucklyProcessName, line);
                       }),
          screenCaptureAccess(desktop),
          objcRuntime(desktop, dispatch, pid),
          images(bundleIdentifier.value_or(bundlePath + "/Contents/MacOS/Tuckly")),
          eventMonitors(desktop.events(), dispatch, pid),
          windows(desktop.screens(), ShownWindowsLink(desktop.shownWindows(), pid)),
          accessibility(desktop, &activity),
          preferences(desktop),
          processInfo(pid),
          screens(desktop, &activity),
          windowList(desktop, activity),
          screenCapture(desktop, activity),
          panelHost(ShownWindowsLink(desktop.shownWindows(), pid)),
          hotKeys(desktop.hotKeys(), dispatch, pid),
          platform{.dispatch = dispatch,
                   .application = application,
                   .alerts = alerts,
                   .statusBar = statusBar,
                   .workspace = workspace,
                   .bundle = bundle,
                   .fileManager = fileManager,
                   .userDefaults = userDefaults,
                   .notificationCenter = notificationCenter,
                   .loginItems = loginItems,
                   .log = log,
                   .localization = localization,
                   .screenCaptureAccess = screenCaptureAccess,
                   .objcRuntime = objcRuntime,
                   .images = images,
                   .processLauncher = launcher,
                   .eventMonitors = eventMonitors,
                   .accessibility = accessibility,
                   .preferences = preferences,
                   .processInfo = processInfo,
                   .windows = windows,
                   .screens = screens,
                   .windowList = windowList,
                   .screenCapture = screenCapture,
                   .panelHost = panelHost,
                   .textMetrics = textMetrics,
                   .hotKeys = hotKeys,
                   .shared = shared} {}

    // A reference to counters kept by the desktop under this pid. It comes first because dispatch
    // and several ports receive it while they are being constructed.
    ProcessActivity& activity;  // what the system counts for this process
    // Declared ahead of the ports that are given a reference to it, so it is built before them and
    // destroyed after them.
    ProcessDispatch dispatch;
    // Stands before alerts and statusBar, whose callbacks ask it whether the process has
    // terminated.
    SimApplication application;
    SimAlerts alerts;
    SimStatusBar statusBar;
    SimWorkspace workspace;
    SimBundle bundle;
    SimFileManager fileManager;
    SimUserDefaults userDefaults;
    SimNotificationCenter notificationCenter;
    SimLoginItems loginItems;
    SimSystemLog log;
    SimLocalization localization;
    SimScreenCaptureAccess screenCaptureAccess;
    SimObjcRuntime objcRuntime;
    // Identified by the bundle identifier or, without one, by the executable's path: a bundlePath
    // of /Applications/Tuckly.app gives /Applications/Tuckly.app/Contents/MacOS/Tuckly.
    SimImages images;
    SimEventMonitors eventMonitors;
    // Has its own ShownWindowsLink, as panelHost does; both report to the desktop's one list under
    // the same pid.
    SimWindows windows;
    SimAccessibility accessibility;
    SimPreferences preferences;
    SimProcessInfo processInfo;
    SimScreens screens;
    SimWindowList windowList;
    SimScreenCapture screenCapture;
    SimPanelHost panelHost;
    PangoTextMetrics textMetrics;
    SimHotKeys hotKeys;
    // Has to stay below every port: members are destroyed in reverse order, so the shared
    // instances end while the ports they may call still exist.
    SharedInstances shared;
    // Declared last, since it gathers the members above. The constructor fills it with designated
    // initializers, which C++ requires in the order Platform declares its fields, so a new port
    // needs its place in that list as well as a member here.
    Platform platform;
};

// Services is given the members, not the parameters, because bundlePath and bundleIdentifier have
// been moved from by then. This depends on services_ being declared after them in the class.
AppProcess::AppProcess(Desktop& desktop, ProcessLauncher& processLauncher, pid_t pid,
                       std::string bundlePath, std::optional<std::string> bundleIdentifier)
    : pid_(pid),
      bundlePath_(std::move(bundlePath)),
      bundleIdentifier_(std::move(bundleIdentifier)),
      services_(std::make_unique<Services>(desktop, processLauncher, pid_, bundlePath_,
                                           bundleIdentifier_)) {}

// Stops the work before services_ is destroyed, as pending or background tasks may still use the
// ports. The same call may already have been made by terminate or shutdown, so
// ProcessDispatch::shutdown has to bear being repeated.
AppProcess::~AppProcess() {
    services_->dispatch.shutdown();
}

// The Platform lives inside Services, so the reference must not be kept beyond this object.
Platform& AppProcess::platform() {
    return services_->platform;
}

ProcessDispatch& AppProcess::dispatch() {
    return services_->dispatch;
}

SimPanelHost& AppProcess::panelHost() {
    return services_->panelHost;
}

SimApplication& AppProcess::application() {
    return services_->application;
}

SimWindows& AppProcess::windows() {
    return services_->windows;
}

// Returns the choice made when the process was built; changing the desktop's language later does
// not alter it.
const std::string& AppProcess::language() const {
    return services_->localization.language();
}

// Asks the application object, the same source that the alerts and status bar callbacks use.
bool AppProcess::isTerminated() const {
    return services_->application.isTerminated();
}

// Stops only the dispatch. The ports stay in place and their references remain valid until
// destruction, and the desktop is not told that the process exited, as it is on terminate.
void AppProcess::shutdown() {
    services_->dispatch.shutdown();
}

}  // namespace tuckly::sim
