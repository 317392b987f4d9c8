#pragma once

// The menu bars of the simulated Mac, as a pure function of the desktop's state. Every screen
// has a bar along its top edge holding every status item, laid out flush from the right edge:
// the clock rightmost, then the system items, then the apps' status items (an app launched
// later sits further left; an app's own items in the order it created them, the first one
// rightmost). Tuckly's status items sit at their stored position (a distance in points from the
// screen's right edge: every item lying wholly within that distance stays to their right, the
// clock always does), leftmost without one.
//
// While a restriction is in force only the clock, the allowed system items and the items of
// apps whose bundle identifier is allowed and that run from "/Applications" stay; the rest are
// pushed above the bar (minimum y kOffBarY) at the x they had, and the remaining items close up.

#include <sys/types.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/geometry.h"
#include "sim/desktop_config.h"
#include "sim/model/assessment_mode.h"

namespace tuckly::sim {

inline constexpr double kOffBarY = -30;
inline constexpr const char* kClockKey = "clock";

struct BarLayoutInput {
    struct SystemEntry {
        std::string key;          // catalogue key, e.g. "wifi"
        std::optional<int> code;  // the catalogue's rawValue; none for a key it lacks (such an
                                  // item can never be allowed)
        double width = 0;
    };
    struct AppEntry {
        pid_t pid = 0;
        std::string key;  // the app key
        std::optional<std::string> bundleID;
        bool runsFromApplications = false;
        std::vector<double> itemWidths;  // in creation order
        // Empty space right of the app's items: they, and everything left of them, move
        // leftwards by this much (an app whose items shift between reads).
        double shift = 0;
    };
    struct OwnEntry {  // one of Tuckly's status items
        pid_t pid = 0;
        std::string key;  // Tuckly's app key
        std::optional<std::string> bundleID;
        bool runsFromApplications = false;
        double length = -2;  // NSStatusItem length: -2 square, -1 variable, else points
        std::optional<double> preferredPosition;
    };

    std::vector<ScreenConfig> screens;
    double clockWidth = 0;
    pid_t agentPid = 0;                    // the menu-bar agent's pid, 0 when it is not running
    std::vector<SystemEntry> systemItems;  // nearest the clock first
    std::vector<AppEntry> apps;            // launch order
    std::vector<OwnEntry> ownItems;        // creation order
    std::optional<AssessmentConfiguration> restriction;
};

enum class BarItemKind { clock, systemItem, appItem, ownItem };

struct BarItem {
    BarItemKind kind = BarItemKind::appItem;
    // "clock", "system-item:<key>", the owner's app key (Tuckly's toggle: its bundle identifier).
    std::string key;
    pid_t owner = 0;    // the owning app; the menu-bar agent for the clock and system items
    int screen = 0;     // index into the desktop's screens
    int itemIndex = 0;  // index in the owner's list of items (its AppConfig items, or its
                        // status items in creation order); 0 for the clock and system items
    std::optional<std::string> systemItemKey;  // the catalogue key of a system item
    std::optional<int> systemItemCode;
    Rect frame;         // global top-left points
    bool onBar = true;  // false: taken off the bar by the restriction

    friend bool operator==(const BarItem&, const BarItem&) = default;
};

// Where each app's items are among the bars' items, made once for each layout: a request finds
// its item without walking every item of every app, so a scan grows with the items, not with
// their square.
class BarItemIndex {
  public:
    BarItemIndex() = default;
    explicit BarItemIndex(const std::vector<BarItem>& items);

    // Positions in `items` of the owner's items, in the bars' order.
    const std::vector<std::size_t>& ofOwner(pid_t owner) const;
    // The position of the owner's status item `itemIndex` (an app's or Tuckly's) on `screen`.
    std::optional<std::size_t> statusItem(pid_t owner, int screen, int itemIndex) const;

  private:
    std::unordered_map<pid_t, std::vector<std::size_t>> byOwner_;
    std::map<std::tuple<pid_t, int, int>, std::size_t> statusItems_;
};

// A screen's frame in global top-left points (the first screen's height is the reference).
Rect topLeftFrame(const std::vector<ScreenConfig>& screens, std::size_t index);

// Every item, on the bar or not, screen by screen, each screen left to right.
std::vector<BarItem> layOutMenuBars(const BarLayoutInput& input);

// The width the status bar gives an item of Tuckly's with this length on a bar this tall.
double statusItemWidth(double length, double menuBarHeight);

// The width of a system item on the bar.
double systemItemWidth(const std::string& catalogueKey);

}  // namespace tuckly::sim
