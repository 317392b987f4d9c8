#pragma once

// The Accessibility tree of the simulated menu bar, answered from a snapshot of the bar:
//
//   application (any pid)                       AXApplication
//   └─ AXExtrasMenuBar                          AXMenuBar (only when the app has status items)
//      └─ one AXMenuBarItem per status item, in the order the app created them
//
//   the menu-bar agent's application
//   └─ AXExtrasMenuBar                          AXMenuBar
//      ├─ AXGroup holding the system items, left to right,
//      │  each an AXMenuBarItem "com.apple.menuextra." + its Accessibility name
//      └─ the clock: AXMenuBarItem "com.apple.menuextra.clock"
//         └─ its text: AXStaticText, no identifier
//
// Items report the frames of the main screen's bar (items taken off the bar by the restriction
// report theirs above it). The element at a point is looked up on every screen's bar.

#include <sys/types.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/accessibility.h"
#include "sim/desktop_config.h"
#include "sim/menubar/menu_bar_layout.h"

namespace tuckly::sim {

class SimElement final : public AXUIElement {
  public:
    enum class Kind {
        application,
        extrasMenuBar,
        statusItem,
        systemGroup,
        systemItem,
        clock,
        clockText
    };

    SimElement(Kind elementKind, pid_t owner) : kind(elementKind), pid(owner) {}

    Kind kind;
    pid_t pid;
    int screen = 0;
    int itemIndex = 0;          // statusItem
    std::string systemItemKey;  // systemItem
    // This element object's own messaging timeout (0: the system's default). An element read
    // from another starts at 0: the timeout is never passed on.
    mutable std::atomic<float> timeoutSeconds{0};
};

using SimElementRef = std::shared_ptr<const SimElement>;

// The state of the bar one request is answered from.
struct BarSnapshot {
    std::shared_ptr<const std::vector<BarItem>> items;  // every item, on the bar or not
    std::shared_ptr<const BarItemIndex> index;          // of items
    pid_t agentPid = 0;
    ClockHit clockHit = ClockHit::clock;
};

// The bar item an element stands for, when it is still there.
const BarItem* barItemOf(const BarSnapshot& bar, const SimElement& element);

// AXUIElementCopyAttributeValue on the snapshot.
AXCopyResult attributeOf(const BarSnapshot& bar, const SimElementRef& element,
                         const std::string& attribute);

// AXUIElementCopyElementAtPosition within the application element's process.
AXElementResult elementAt(const BarSnapshot& bar, const SimElementRef& application, Point point);

}  // namespace tuckly::sim
