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
void enter(HidingModel& model, HidingMode mode) {
    model.mode = mode;
    model.revealed.reset();
    model.liftedForClock = false;
}

HidingEffects hide(HidingModel& model) {
    // A reveal in progress is not ended: the revealed app stays allowed until it ends.
    model.mode = HidingMode::hidden;
    model.liftedForClock = false;
    model.refused = false;
    return {.cancelLaunchHide = true,
            .cancelClockLeave = true,
            .dismissRow = true,
            .restriction = RestrictionEffect::apply,
            .updateIcon = true,
            .autoHide = AutoHideEffect::stop};
}

HidingEffects show(HidingModel& model) {
    enter(model, HidingMode::shown);
    HidingEffects effects = leavingEverythingBehind();
    effects.restriction = RestrictionEffect::apply;  // the always set stays hidden
    effects.autoHide = AutoHideEffect::restart;
    effects.pictures = PictureEffect::afterShow;
    return effects;
}

HidingEffects showEverything(HidingModel& model) {
    enter(model, HidingMode::showingAll);
    HidingEffects effects = leavingEverythingBehind();
    effects.restriction = RestrictionEffect::drop;
    effects.pictures = PictureEffect::afterShowEverything;
    return effects;
}

// A refusal leaves whatever assertion was in force before, which no longer matches what the
// user asked for. Dropping it puts everything on the bar, so the value says exactly that. A
// launch hide still to come would only be refused again, with a second alert nobody asked for.
HidingEffects refuse(HidingModel& model) {
    enter(model, HidingMode::showingAll);
    model.refused = true;
    HidingEffects effects = leavingEverythingBehind();
    effects.restriction = RestrictionEffect::drop;
    effects.alertRefusal = true;
    return effects;
}

HidingEffects beginReveal(HidingModel& model, const std::string& key) {
    model.revealed = key;
    model.liftedForClock = false;
    return {.cancelClockLeave = true, .restriction = RestrictionEffect::apply};
}

HidingEffects endReveal(HidingModel& model, bool reapply) {
    if (!model.revealed)
        return {};
    model.revealed.reset();
    if (!reapply || showsEverything(model))
        return {};
    model.liftedForClock = false;
    return {.cancelClockLeave = true, .restriction = RestrictionEffect::apply};
}

HidingEffects liftForClock(HidingModel& model) {
    if (!meansToHide(model) || model.liftedForClock)
        return {};
    model.liftedForClock = true;
    return {.restriction = RestrictionEffect::drop};
}

HidingEffects endClockLift(HidingModel& model) {
    if (!model.liftedForClock)
        return {.cancelClockLeave = true};
    model.liftedForClock = false;
    return {.cancelClockLeave = true, .restriction = RestrictionEffect::apply};
}

HidingEffects settingsChanged(HidingModel& model) {
    HidingEffects effects;
    if (!showsEverything(model)) {
        // Whatever asked for it, the new settings decide the bar now: a clock lift is over.
        model.liftedForClock = false;
        effects.cancelClockLeave = true;
        effects.restriction = RestrictionEffect::apply;
    }
    if (autoHideMayRun(model))
        effects.autoHide = AutoHideEffect::restart;
    return effects;
}

HidingEffects reapply(HidingModel& model) {
    if (showsEverything(model)) {
        // Nothing is to be hidden; a restriction left from before is dropped all the same.
        return {.restriction = RestrictionEffect::drop};
    }
    model.liftedForClock = false;
    return {.cancelClockLeave = true, .restriction = RestrictionEffect::apply};
}

HidingEffects stop(HidingModel& model) {
    enter(model, HidingMode::stopped);
    HidingEffects effects = leavingEverythingBehind();
    effects.restriction = RestrictionEffect::drop;
    return effects;
}

HidingEffects changeTo(HidingModel& model, const HidingEvent& event) {
    if (isFinal(model))
        return {};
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
                return {};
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
                return {};
            return reapply(model);
        case HidingEventKind::stop:
            return stop(model);
    }
    return {};
}

}  // namespace

HidingTransition transition(const HidingModel& model, const HidingEvent& event) {
    HidingModel next = model;
    const HidingEffects effects = changeTo(next, event);
    return {std::move(next), effects};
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
