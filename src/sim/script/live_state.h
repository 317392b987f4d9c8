#pragma once

// The sections of `state` that show the live behaviour: the pointer, the app's inventory and
// last-visible frames, its reveal and clock-lift flags, the presses delivered to items and the
// apps' open menus.

#include "sim/script/state_sections.h"

namespace tuckly::sim {

OrderedJson pointerState(const StateSources& sources);
OrderedJson inventoryState(const StateSources& sources);
OrderedJson lastVisibleState(const StateSources& sources);
OrderedJson temporarilyShownState(const StateSources& sources);
OrderedJson liftedForClockState(const StateSources& sources);
OrderedJson clockCheckInFlightState(const StateSources& sources);
OrderedJson autoHideArmedState(const StateSources& sources);
OrderedJson autoHideAtState(const StateSources& sources);
OrderedJson pressesState(const StateSources& sources);
// The apps' menus open now (opened by a press or a click on their items).
OrderedJson appMenusState(const StateSources& sources);

}  // namespace tuckly::sim
