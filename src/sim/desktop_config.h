#pragma once

// The description of a simulated Mac: screens, running apps with their status items, system
// items, preferences, permissions, where Tuckly is installed and which faults are switched on.
// Loaded from a desktop file (JSON, see docs/script-protocol.md) or built in code by tests.

#include <sys/types.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/property_value.h"
#include "platform/workspace.h"
#include "sim/keyboard/hot_key_registry.h"

namespace tuckly::sim {

struct ScreenConfig {
    ScreenRect frame;           // bottom-left global points; the first screen is the main one
    double scale = 2;           // backing scale factor
    double menuBarHeight = 24;  // points
};

struct StatusItemConfig {
    double width = 22;  // points
    // "blank", "edge", or a named picture; none: drawn from the app
    std::optional<std::string> picture;
};

struct AppConfig {
    pid_t pid = 0;
    std::optional<std::string> bundleID;
    std::string name;
    std::optional<std::string> executable;  // e.g. "/Applications/Foo.app/Contents/MacOS/Foo"
    ActivationPolicy policy = ActivationPolicy::accessory;
    std::vector<StatusItemConfig> items;
    double latencyMs = 0;  // every Accessibility request to the app takes this long
    bool hung = false;  // every Accessibility request waits out the messaging timeout, then fails
    // The app answers this many Accessibility requests (counted from its launch, whoever asks),
    // then stalls: every later request waits out the timeout and fails, as when hung. None:
    // it never stalls.
    std::optional<int> stallsAfterRequests;
    // Points the app's items (and everything left of them) move leftwards on every other read
    // of its items, as if an item to their right changed width: two scans in a row never see
    // them in the same place. 0: they stay put.
    double shiftPoints = 0;
};

enum class RestrictionAvailability {
    available,
    missingLibrary,   // dlopen fails
    missingClass,     // a class is absent
    missingSelector,  // a selector is not answered
};

struct FaultConfig {
    RestrictionAvailability restriction = RestrictionAvailability::available;
    bool configurationFails = false;  // the configuration object cannot be made
    bool activationRefused = false;   // the system answers an activation with an error
    double activationDelaySeconds = 0.05;
    bool trashFails = false;           // NSFileManager trashItemAtURL
    bool copyFails = false;            // NSFileManager copyItemAtURL
    bool renameFails = false;          // NSFileManager moveItemAtURL
    bool recycleFails = false;         // NSWorkspace recycleURLs
    bool loginItemFails = false;       // SMAppService register/unregister
    bool pressFails = false;           // AXPress
    bool toggleWithoutButton = false;  // the status bar gives new status items no button
    bool captureFails = false;         // every window capture answers with an error
    double captureDelaySeconds = 0;    // how long a window capture takes to answer
    bool captureNeverAnswers = false;  // a window capture's completion handler is never called
};

// What the menu-bar agent answers when asked for the element at a point over the clock.
enum class ClockHit {
    clock,      // the clock itself
    container,  // the element holding the clock (its status-item area)
    innerPart,  // a part inside the clock, with no identifier of its own
};

struct PermissionsConfig {
    bool accessibility = true;
    bool screenRecording = true;
};

struct DesktopConfig {
    std::vector<ScreenConfig> screens;
    std::string bundlePath = "/Applications/Tuckly.app";
    std::optional<std::string> bundleID = "com.quillmoor.tuckly";
    pid_t tucklyPid = 500;
    std::string home = "/Users/ann";
    std::vector<AppConfig> apps;
    std::vector<std::string> systemItems;  // catalogue keys shown in the bar, e.g. "wifi"
    std::map<std::string, PropertyValue> controlCenter;  // ccKey -> preference value
    PermissionsConfig permissions;
    // The system's preferred language, e.g. "de" or "zh-Hans" (see isLanguageName).
    std::string language = "en";
    FaultConfig faults;
    PropertyDictionary defaults;  // the initial stored domain (written when no file exists yet)
    double clockWidth = 120;
    std::optional<int> toggleScreen;  // index into screens; none: the main screen
    ClockHit clockHit = ClockHit::clock;
    // Hot keys other apps hold, refused to Tuckly as taken (the system's own always are).
    std::set<HotKeyCombo> takenHotKeys;

    // The desktop used when no file is given: two apps per kind of behaviour worth seeing.
    static DesktopConfig builtIn();
};

// A language name as macOS writes one: a language code of two or three letters, then
// optional script or region parts of letters and digits ("de", "pt-BR", "zh-Hans"). Nothing
// else can name a bundle's .lproj folder.
bool isLanguageName(const std::string& name);

}  // namespace tuckly::sim
