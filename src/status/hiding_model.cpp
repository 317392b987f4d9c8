#include "status/hiding_model.h"

#include <utility>

namespace tuckly {

namespace {

bool isFinal(const HidingModel& model) {
    return model.mode == HidingMode::stopped;
}

// The user's own actions decide the bar from scratch: a reveal or a clock lift in progress no
// longer stands between them and the restriction.
HidingEffects leavingEverythingBehind() {
    return {
        .cancelLaunchHide = true,
        .endReveal = true,
        .cancelClockLeave = true,
        .cancelReapply = true,
        .dismissRow = true,
        .restriction = RestrictionEffect::keep,
        .updateIcon = true,
        .autoHide = AutoHideEffect::stop,
        .pictures = PictureEffect::none,
        .alertRefusal = false,
    };
}

// A mode the user chose (or the system forced) replaces the lifts on top of the last one.
HidingModel entering(HidingModel model, HidingMode mode) {
    model.mode = mode;
    model.revealed.reset();
    model.liftedForClock = false;
    return model;
}

HidingTransition hide(HidingModel model) {
    // A reveal in progress is not ended: the revealed app stays allowed until it ends.
    model.mode = HidingMode::hidden;
    model.liftedForClock = false;
    model.refused = false;
    return {model,
            {.cancelLaunchHide = true,
             .cancelClockLeave = true,
             .dismissRow = true,
             .restriction = RestrictionEffect::apply,
             .updateIcon = true,
             .autoHide = AutoHideEffect::stop}};
}

HidingTransition show(HidingModel model) {
    model = entering(std::move(model), HidingMode::shown);
    HidingEffects effects = leavingEverythingBehind();
    effects.restriction = RestrictionEffect::apply;  // the always set stays hidden
    effects.autoHide = AutoHideEffect::restart;
    effects.pictures = PictureEffect::afterShow;
    return {model, effects};
}

HidingTransition showEverything(HidingModel model) {
    model = entering(std::move(model), HidingMode::showingAll);
    HidingEffects effects = leavingEverythingBehind();
    effects.restriction = RestrictionEffect::drop;
    effects.pictures = PictureEffect::afterShowEverything;
    return {model, effects};
}

// A refusal leaves whatever assertion was in force before, which no longer matches what the
// user asked for. Dropping it puts everything on the bar, so the value says exactly that. A
// launch hide still to come would only be refused again, with a second alert nobody asked for.
HidingTransition refuse(HidingModel model) {
    model = entering(std::move(model), HidingMode::showingAll);
    model.refused = true;
    HidingEffects effects = leavingEverythingBehind();
    effects.restriction = RestrictionEffect::drop;
    effects.alertRefusal = true;
    return {model, effects};
}

HidingTransition beginReveal(HidingModel model, const std::string& key) {
    model.revealed = key;
    model.liftedForClock = false;
    return {model, {.cancelClockLeave = true, .restriction = RestrictionEffect::apply}};
}

HidingTransition endReveal(HidingModel model, bool reapply) {
    if (!model.revealed)
        return {model, {}};
    model.revealed.reset();
    if (!reapply || showsEverything(model))
        return {model, {}};
    model.liftedForClock = false;
    return {model, {.cancelClockLeave = true, .restriction = RestrictionEffect::apply}};
}

HidingTransition liftForClock(HidingModel model) {
    if (!meansToHide(model) || model.liftedForClock)
        return {model, {}};
    model.liftedForClock = true;
    return {model, {.restriction = RestrictionEffect::drop}};
}

HidingTransition endClockLift(HidingModel model) {
    if (!model.liftedForClock)
        return {model, {.cancelClockLeave = true}};
    model.liftedForClock = false;
    return {model, {.cancelClockLeave = true, .restriction = RestrictionEffect::apply}};
}

HidingTransition settingsChanged(HidingModel model) {
    HidingEffects effects;
    if (!showsEverything(model)) {
        // Whatever asked for it, the new settings decide the bar now: a clock lift is over.
        model.liftedForClock = false;
        effects.cancelClockLeave = true;
        effects.restriction = RestrictionEffect::apply;
    }
    if (autoHideMayRun(model))
        effects.autoHide = AutoHideEffect::restart;
    return {model, effects};
}

HidingTransition reapply(HidingModel model) {
    if (showsEverything(model)) {
        // Nothing is to be hidden; a restriction left from before is dropped all the same.
        return {model, {.restriction = RestrictionEffect::drop}};
    }
    model.liftedForClock = false;
    return {model, {.cancelClockLeave = true, .restriction = RestrictionEffect::apply}};
}

HidingTransition stop(HidingModel model) {
    model = entering(std::move(model), HidingMode::stopped);
    HidingEffects effects = leavingEverythingBehind();
    effects.restriction = RestrictionEffect::drop;
    return {model, effects};
}

}  // namespace

HidingTransition transition(const HidingModel& model, const HidingEvent& event) {
    if (isFinal(model))
        return {model, {}};
    switch (event.kind) {
        case HidingEventKind::hide:
            return hide(model);
        case HidingEventKind::show:
            return show(model);
        case HidingEventKind::showEverything:
            return showEverything(model);
        case HidingEventKind::refused:
            return refuse(model);
        case HidingEventKind::revealBegan:
            if (!event.key || !meansToHide(model))
                return {model, {}};
            return beginReveal(model, *event.key);
        case HidingEventKind::revealEnded:
            return endReveal(model, event.reapply);
        case HidingEventKind::clockLifted:
            return liftForClock(model);
        case HidingEventKind::clockLeft:
            return endClockLift(model);
        case HidingEventKind::settingsChanged:
            return settingsChanged(model);
        case HidingEventKind::reapply:
            return reapply(model);
        case HidingEventKind::runningApplicationsChanged:
            // While the clock lift holds, its leave re-applies instead.
            if (model.liftedForClock)
                return {model, {}};
            return reapply(model);
        case HidingEventKind::stop:
            return stop(model);
    }
    return {model, {}};
}

HidingState allowListState(const HidingModel& model) {
    return {.showingAll = showsEverything(model),
            .isHidden = model.mode == HidingMode::hidden,
            .temporarilyShown = model.revealed};
}

bool showsEverything(const HidingModel& model) {
    return model.mode == HidingMode::showingAll || model.mode == HidingMode::stopped;
}

bool toggleSaysHidden(const HidingModel& model) {
    return model.mode == HidingMode::hidden;
}

bool autoHideMayRun(const HidingModel& model) {
    return (model.mode == HidingMode::shown || model.mode == HidingMode::showingAll) &&
           !model.refused;
}

bool inventoryRefreshMayRun(const HidingModel& model) {
    return model.mode != HidingMode::hidden;
}

bool meansToHide(const HidingModel& model) {
    return model.mode == HidingMode::shown || model.mode == HidingMode::hidden;
}

}  // namespace tuckly
