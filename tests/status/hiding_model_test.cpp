// The hiding model's transitions, as tables: from a value and an event to the next value and
// what the owner must do. The owner's side (the ports) is tested on the simulated Mac.

#include "status/hiding_model.h"

#include <gtest/gtest.h>

namespace tuckly {
namespace {

using Kind = HidingEventKind;
using Mode = HidingMode;
using R = RestrictionEffect;
using A = AutoHideEffect;

HidingModel in(Mode mode) {
    HidingModel model;
    model.mode = mode;
    return model;
}
HidingModel revealing(Mode mode, const std::string& key) {
    HidingModel model = in(mode);
    model.revealed = key;
    return model;
}
HidingModel lifted(HidingModel model) {
    model.liftedForClock = true;
    return model;
}
HidingModel lifted(Mode mode) {
    return lifted(in(mode));
}
HidingModel refusedIn(Mode mode) {
    HidingModel model = in(mode);
    model.refused = true;
    return model;
}

struct Case {
    const char* name;
    HidingModel from;
    HidingEvent event;
    HidingModel to;
    RestrictionEffect restriction;
    AutoHideEffect autoHide;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class HidingModelTransitionTest : public testing::TestWithParam<Case> {};

TEST_P(HidingModelTransitionTest, ReachesTheNextValueWithItsRestrictionAndAutoHide) {
    const Case& c = GetParam();
    const HidingTransition next = transition(c.from, c.event);
    EXPECT_EQ(next.model.mode, c.to.mode);
    EXPECT_EQ(next.model.revealed, c.to.revealed);
    EXPECT_EQ(next.model.liftedForClock, c.to.liftedForClock);
    EXPECT_EQ(next.model.refused, c.to.refused);
    EXPECT_EQ(next.effects.restriction, c.restriction);
    EXPECT_EQ(next.effects.autoHide, c.autoHide);
}

const Case kCases[] = {
    // The user's actions.
    {"hide from shown", in(Mode::shown), {Kind::hide}, in(Mode::hidden), R::apply, A::stop},
    {"hide from everything shown",
     in(Mode::showingAll),
     {Kind::hide},
     in(Mode::hidden),
     R::apply,
     A::stop},
    {"hide keeps a reveal",
     revealing(Mode::shown, "a"),
     {Kind::hide},
     revealing(Mode::hidden, "a"),
     R::apply,
     A::stop},
    {"hide ends a clock lift",
     lifted(Mode::hidden),
     {Kind::hide},
     in(Mode::hidden),
     R::apply,
     A::stop},
    {"hide clears a refusal",
     refusedIn(Mode::showingAll),
     {Kind::hide},
     in(Mode::hidden),
     R::apply,
     A::stop},
    {"show from hidden", in(Mode::hidden), {Kind::show}, in(Mode::shown), R::apply, A::restart},
    {"show ends a reveal and a lift",
     lifted(revealing(Mode::hidden, "a")),
     {Kind::show},
     in(Mode::shown),
     R::apply,
     A::restart},
    {"show keeps a refusal",
     refusedIn(Mode::showingAll),
     {Kind::show},
     refusedIn(Mode::shown),
     R::apply,
     A::restart},
    {"show everything",
     revealing(Mode::hidden, "a"),
     {Kind::showEverything},
     in(Mode::showingAll),
     R::drop,
     A::stop},
    // The system's refusal.
    {"refusal while hidden",
     revealing(Mode::hidden, "a"),
     {Kind::refused},
     refusedIn(Mode::showingAll),
     R::drop,
     A::stop},
    {"refusal while shown",
     lifted(Mode::shown),
     {Kind::refused},
     refusedIn(Mode::showingAll),
     R::drop,
     A::stop},
    // The reveal.
    {"reveal while hiding",
     in(Mode::hidden),
     {Kind::revealBegan, "a"},
     revealing(Mode::hidden, "a"),
     R::apply,
     A::keep},
    {"reveal during a clock lift ends the lift",
     lifted(Mode::hidden),
     {Kind::revealBegan, "a"},
     revealing(Mode::hidden, "a"),
     R::apply,
     A::keep},
    {"no reveal while everything is shown",
     in(Mode::showingAll),
     {Kind::revealBegan, "a"},
     in(Mode::showingAll),
     R::keep,
     A::keep},
    {"reveal ends and hides again",
     revealing(Mode::hidden, "a"),
     {Kind::revealEnded, std::nullopt, true},
     in(Mode::hidden),
     R::apply,
     A::keep},
    {"reveal ends quietly",
     revealing(Mode::hidden, "a"),
     {Kind::revealEnded, std::nullopt, false},
     in(Mode::hidden),
     R::keep,
     A::keep},
    {"no reveal to end",
     in(Mode::hidden),
     {Kind::revealEnded, std::nullopt, true},
     in(Mode::hidden),
     R::keep,
     A::keep},
    // The clock lift.
    {"lift while hidden",
     in(Mode::hidden),
     {Kind::clockLifted},
     lifted(Mode::hidden),
     R::drop,
     A::keep},
    {"lift twice",
     lifted(Mode::hidden),
     {Kind::clockLifted},
     lifted(Mode::hidden),
     R::keep,
     A::keep},
    {"no lift while everything is shown",
     in(Mode::showingAll),
     {Kind::clockLifted},
     in(Mode::showingAll),
     R::keep,
     A::keep},
    {"leave ends the lift",
     lifted(Mode::hidden),
     {Kind::clockLeft},
     in(Mode::hidden),
     R::apply,
     A::keep},
    {"leave without a lift",
     in(Mode::hidden),
     {Kind::clockLeft},
     in(Mode::hidden),
     R::keep,
     A::keep},
    // Settings and the running applications.
    {"settings while shown",
     in(Mode::shown),
     {Kind::settingsChanged},
     in(Mode::shown),
     R::apply,
     A::restart},
    {"settings while hidden",
     lifted(Mode::hidden),
     {Kind::settingsChanged},
     in(Mode::hidden),
     R::apply,
     A::keep},
    {"settings while everything is shown",
     in(Mode::showingAll),
     {Kind::settingsChanged},
     in(Mode::showingAll),
     R::keep,
     A::restart},
    {"settings after a refusal arm nothing",
     refusedIn(Mode::showingAll),
     {Kind::settingsChanged},
     refusedIn(Mode::showingAll),
     R::keep,
     A::keep},
    {"apps changed while hidden",
     in(Mode::hidden),
     {Kind::runningApplicationsChanged},
     in(Mode::hidden),
     R::apply,
     A::keep},
    {"apps changed during a clock lift",
     lifted(Mode::hidden),
     {Kind::runningApplicationsChanged},
     lifted(Mode::hidden),
     R::keep,
     A::keep},
    {"a reapply ends a clock lift",
     lifted(Mode::shown),
     {Kind::reapply},
     in(Mode::shown),
     R::apply,
     A::keep},
    {"a reapply while everything is shown drops",
     in(Mode::showingAll),
     {Kind::reapply},
     in(Mode::showingAll),
     R::drop,
     A::keep},
    // Uninstall: for good.
    {"stop", revealing(Mode::hidden, "a"), {Kind::stop}, in(Mode::stopped), R::drop, A::stop},
    {"nothing after stop", in(Mode::stopped), {Kind::hide}, in(Mode::stopped), R::keep, A::keep},
    {"no refusal after stop",
     in(Mode::stopped),
     {Kind::refused},
     in(Mode::stopped),
     R::keep,
     A::keep},
};

INSTANTIATE_TEST_SUITE_P(Table, HidingModelTransitionTest, testing::ValuesIn(kCases));

// What is read off the value, for every mode, with and without the overlays that change it.
TEST(HidingModelReadingTest, ToggleAutoHideAndAllowListFollowTheValue) {
    struct Row {
        HidingModel model;
        bool saysHidden, autoHide, refresh, meansToHide, allowListShowsAll;
    };
    const Row rows[] = {
        {in(Mode::shown), false, true, true, true, false},
        {in(Mode::hidden), true, false, false, true, false},
        {lifted(Mode::hidden), true, false, false, true, false},
        {in(Mode::showingAll), false, true, true, false, true},
        {refusedIn(Mode::showingAll), false, false, true, false, true},
        {in(Mode::stopped), false, false, true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.model.mode));
        EXPECT_EQ(toggleSaysHidden(row.model), row.saysHidden);
        EXPECT_EQ(autoHideMayRun(row.model), row.autoHide);
        EXPECT_EQ(inventoryRefreshMayRun(row.model), row.refresh);
        EXPECT_EQ(meansToHide(row.model), row.meansToHide);
        EXPECT_EQ(allowListState(row.model).showingAll, row.allowListShowsAll);
    }
    EXPECT_EQ(allowListState(revealing(Mode::hidden, "a")).temporarilyShown, "a");
}

// The refusal is the one path that opens an alert; the user's own actions never do.
TEST(HidingModelReadingTest, OnlyARefusalAsksForTheAlert) {
    for (Kind kind : {Kind::hide, Kind::show, Kind::showEverything, Kind::settingsChanged,
                      Kind::clockLifted, Kind::stop})
        EXPECT_FALSE(transition(in(Mode::hidden), {kind}).effects.alertRefusal) << int(kind);
    EXPECT_TRUE(transition(in(Mode::hidden), {Kind::refused}).effects.alertRefusal);
}

}  // namespace
}  // namespace tuckly
