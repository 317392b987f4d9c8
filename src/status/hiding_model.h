#pragma once

// What Tuckly is doing, as one value, and the one function that changes it. The controller
// feeds every event through `transition` and runs the effects it returns through the ports;
// everything else (the allow-list, the toggle's look, which timers may run) is read off the
// value by the functions below, never kept beside it.
//
//                 hide               show everything
//     Shown  <----------->  Hidden  ----------------->  Everything shown
//       ^         show        |  ^        hide              |     |
//       |                     |  +--------------------------+     | uninstall
//       +----------- show ----+-----------------------------+     v
//                                                              Stopped (for good)
//     refusal of the system: Shown or Hidden -> Everything shown, marked refused
//
//   On top of Shown and Hidden, for a while: the reveal of one app (a pick in the second row)
//   and the clock lift (the pointer rests on the clock). An activation still on its way is the
//   restriction's own state and is read from it, not copied here.
//
// Precedence, the first that holds decides what the bar shows:
//   1. Stopped, Everything shown: nothing hidden, no restriction.
//   2. Clock lift: no restriction until the pointer has left the clock.
//   3. Reveal: the mode's hidden set without the revealed app (a "process:" app can only come
//      back with the whole restriction dropped).
//   4. The mode: Shown hides the always set, Hidden the toggled set too.

#include <optional>
#include <string>
#include <utility>

#include "status/allow_list.h"

namespace tuckly {

enum class HidingMode { shown, hidden, showingAll, stopped };

struct HidingModel {
    HidingMode mode = HidingMode::shown;
    // The app a pick in the second row brought back for a moment.
    std::optional<std::string> revealed;
    // The restriction is dropped while the pointer rests on the clock.
    bool liftedForClock = false;
    // The system refused the last configuration: nothing arms the auto-hide on its own until
    // the user hides again, or the refusal would come back by itself.
    bool refused = false;

    friend bool operator==(const HidingModel&, const HidingModel&) = default;
};

enum class HidingEventKind {
    hide,            // canHide has passed
    show,            //
    showEverything,  // canEverHide has passed
    refused,         // the system refused the configuration
    revealBegan,     // key: the picked app
    revealEnded,     // reapply: hide the revealed app again
    clockLifted,     // the restriction is active and the pointer is still on the clock
    clockLeft,       // the pointer left the clock and its leave delay is over
    settingsChanged,
    reapply,                     // a caller asks for the bar to be decided afresh
    runningApplicationsChanged,  // its delay is over
    stop,                        // an uninstall was confirmed
};

struct HidingEvent {
    // A constructor rather than an aggregate: GCC 12 at -O3 takes an aggregate's defaulted
    // optional, left out of a brace list, for one read uninitialized.
    HidingEvent(HidingEventKind eventKind, std::optional<std::string> eventKey = std::nullopt,
                bool reapplyAfter = false)
        : kind(eventKind), key(std::move(eventKey)), reapply(reapplyAfter) {}

    HidingEventKind kind;
    std::optional<std::string> key;
    bool reapply;
};

enum class RestrictionEffect { keep, apply, drop };
enum class AutoHideEffect { keep, stop, restart };
enum class PictureEffect { none, afterShow, afterShowEverything };

// What the owner does after the value changed, in this order: the cancellations, the row,
// the restriction, the icon, the auto-hide, the pictures, the alert.
struct HidingEffects {
    bool cancelLaunchHide = false;
    bool endReveal = false;  // the reveal's click-away monitor and its pending end go
    bool cancelClockLeave = false;
    bool cancelReapply = false;
    bool dismissRow = false;
    RestrictionEffect restriction = RestrictionEffect::keep;
    bool updateIcon = false;
    AutoHideEffect autoHide = AutoHideEffect::keep;
    PictureEffect pictures = PictureEffect::none;
    bool alertRefusal = false;

    friend bool operator==(const HidingEffects&, const HidingEffects&) = default;
};

struct HidingTransition {
    HidingModel model;
    HidingEffects effects;
};

HidingTransition transition(const HidingModel& model, const HidingEvent& event);

// ---- Read off the value.

// The form the allow-list rule takes.
HidingState allowListState(const HidingModel& model);
bool showsEverything(const HidingModel& model);
// The toggle says "hidden" (and a left-click shows) only in the Hidden mode.
bool toggleSaysHidden(const HidingModel& model);
// Whether the auto-hide timer may run: not while hidden, stopped or after a refusal.
bool autoHideMayRun(const HidingModel& model);
// Whether the periodic inventory refresh may scan: the items the user keeps are on the bar.
bool inventoryRefreshMayRun(const HidingModel& model);
// Whether Tuckly means to hide something now, in force or not (a lift or an activation on its
// way only delays it).
bool meansToHide(const HidingModel& model);

}  // namespace tuckly
