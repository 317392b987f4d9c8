// Walks the random walks found (random_walk_test.cpp), shrunk and kept as ordinary tests: each
// replays exactly its actions on the simulated Mac and expects every invariant to hold.

#include <gtest/gtest.h>

#include "walks/walk.h"
#include "walks/walk_expectations.h"

namespace tuckly {
namespace {

// Tuckly runs from "/Apps/Tuckly.app", "/Apps" being a link to "/Applications": the system
// keeps an allowed app's items only for the literal folder, so a hide takes the toggle away.
TEST(FoundSequencesTest, TheToggleStaysWhenTucklyRunsThroughALinkToApplications) {
    const walks::Walk walk{{walks::Place::linkedApplications,
                            /*outsideApp=*/false,
                            {{"com.example.beta", "toggled"},
                             {"com.example.gamma", "toggled"},
                             {"com.example.delta", "toggled"}},
                            /*hideOnLaunch=*/false},
                           {
                               {R"({"cmd":"launch"})"},
                               {R"({"cmd":"mouse","event":"move","x":1367.0,"y":12.0})",
                                R"({"cmd":"mouse","event":"move","x":1380.0,"y":12.0})",
                                R"({"cmd":"mouse","event":"leftDown","x":1380.0,"y":12.0})"},
                               {R"({"cmd":"advance","seconds":0.1})"},
                           }};
    walks::expectNoViolation(walks::replay(walk));
}

// A bundle that reports no identifier cannot be named in the allow-list: the launch hide
// takes its toggle away.
TEST(FoundSequencesTest, ABundleWithoutAnIdentifierKeepsItsToggleAtLaunch) {
    const walks::Walk walk{{walks::Place::withoutIdentifier,
                            /*outsideApp=*/true,
                            {{"com.example.alpha", "toggled"},
                             {"com.example.gamma", "shown"},
                             {"com.example.delta", "always"},
                             {"com.example.outside", "toggled"}},
                            /*hideOnLaunch=*/true},
                           {
                               {R"({"cmd":"launch"})"},
                               {R"({"cmd":"advance","seconds":2.0})"},
                           }};
    walks::expectNoViolation(walks::replay(walk));
}

// Accessibility is withdrawn while the pointer rests on the clock: the pointer leaves, and the
// lift must still end 0.5 s later.
TEST(FoundSequencesTest, TheClockLiftEndsWhenAccessibilityIsWithdrawnDuringIt) {
    const walks::Walk walk{{walks::Place::applications,
                            /*outsideApp=*/false,
                            {{"com.example.alpha", "toggled"},
                             {"com.example.gamma", "toggled"},
                             {"com.example.delta", "toggled"},
                             {"com.example.outside", "always"}},
                            /*hideOnLaunch=*/false},
                           {
                               {R"({"cmd":"launch"})"},
                               {R"({"cmd":"advance","seconds":25.0})"},
                               {R"({"cmd":"mouse","event":"move","x":1452.0,"y":12.0})"},
                               {R"({"cmd":"permission","accessibility":false})"},
                               {R"({"cmd":"mouse","event":"move","x":300.0,"y":600.0})"},
                               {R"({"cmd":"advance","seconds":0.6})"},
                           }};
    walks::expectNoViolation(walks::replay(walk));
}

// A show the system refuses at once (no configuration can be made): after its alert is answered
// nothing may re-arm the auto-hide, whose hide would bring the same alert back on its own.
TEST(FoundSequencesTest, ARefusedShowArmsNoAutoHideThatRepeatsItsAlert) {
    const walks::Walk walk{{walks::Place::applications,
                            /*outsideApp=*/false,
                            {{"com.example.alpha", "always"},
                             {"com.example.beta", "always"},
                             {"com.example.gamma", "toggled"},
                             {"com.example.delta", "always"},
                             {"com.example.outside", "toggled"}},
                            /*hideOnLaunch=*/true},
                           {
                               {R"({"cmd":"launch"})"},
                               {R"({"cmd":"mouse","event":"move","x":1367.0,"y":12.0})",
                                R"({"cmd":"mouse","event":"move","x":1380.0,"y":12.0})",
                                R"({"cmd":"mouse","event":"rightDown","x":1380.0,"y":12.0})"},
                               {R"({"cmd":"fault","configurationFails":true})"},
                               {R"({"cmd":"mouse","event":"move","x":1367.0,"y":12.0})",
                                R"({"cmd":"mouse","event":"move","x":1380.0,"y":12.0})",
                                R"({"cmd":"mouse","event":"leftDown","x":1380.0,"y":12.0})"},
                               {R"({"cmd":"answer","button":"OK"})"},
                               {R"({"cmd":"advance","seconds":11.0})"},
                           }};
    walks::expectNoViolation(walks::replay(walk));
}

// A click outside the Applications folder offers the move before the launch's own delayed
// offer is due: once answered, the launch must not ask again.
TEST(FoundSequencesTest, TheLaunchDoesNotOfferTheMoveAgainAfterAClickOfferedIt) {
    const walks::Walk walk{{walks::Place::linkedApplications,
                            /*outsideApp=*/false,
                            {{"com.example.gamma", "always"},
                             {"com.example.delta", "toggled"},
                             {"com.example.outside", "toggled"}},
                            /*hideOnLaunch=*/false},
                           {
                               {R"({"cmd":"launch"})"},
                               {R"({"cmd":"mouse","event":"move","x":1367.0,"y":12.0})",
                                R"({"cmd":"mouse","event":"move","x":1380.0,"y":12.0})",
                                R"({"cmd":"mouse","event":"rightDown","x":1380.0,"y":12.0})"},
                               {R"({"cmd":"answer","button":"Not Now"})"},
                               {R"({"cmd":"advance","seconds":25.0})"},
                           }};
    walks::expectNoViolation(walks::replay(walk));
}

// Every activation is refused and the launch hides: the refusal's alert is answered, a click
// hides again and is refused again; nothing may bring the alert back on its own after that.
TEST(FoundSequencesTest, ARefusalAfterAClickDoesNotRepeatItsAlertByItself) {
    const walks::Walk walk{
        {walks::Place::applications,
         /*outsideApp=*/false,
         {{"com.example.alpha", "always"},
          {"com.example.beta", "toggled"},
          {"com.example.outside", "always"}},
         /*hideOnLaunch=*/true},
        {
            {R"({"cmd":"fault","activationRefused":true})"},
            {R"({"cmd":"app","action":"respond","pid":300,"latencyMs":40.0,"hung":false})"},
            {R"({"cmd":"launch"})"},
            {R"({"cmd":"answer","button":"OK"})"},
            {R"({"cmd":"mouse","event":"move","x":1367.0,"y":12.0})",
             R"({"cmd":"mouse","event":"move","x":1380.0,"y":12.0})",
             R"({"cmd":"mouse","event":"leftDown","x":1380.0,"y":12.0})"},
            {R"({"cmd":"advance","seconds":11.0})"},
        }};
    walks::expectNoViolation(walks::replay(walk));
}

// The pointer rests on the clock, then moves away to show everything and hide again before the
// system's answer about the clock came back: the lift must end with the pointer all the same.
TEST(FoundSequencesTest, TheClockLiftEndsWhenItsCheckAnswersAfterThePointerLeft) {
    const walks::Walk walk{
        {walks::Place::applications,
         /*outsideApp=*/false,
         {{"com.example.alpha", "toggled"},
          {"com.example.gamma", "toggled"},
          {"com.example.delta", "shown"}},
         /*hideOnLaunch=*/true},
        {
            {R"({"cmd":"launch"})"},
            {R"({"cmd":"mouse","event":"move","x":1367.0,"y":12.0})",
             R"({"cmd":"mouse","event":"move","x":1380.0,"y":12.0})",
             R"({"cmd":"mouse","event":"leftDown","x":1380.0,"y":12.0})"},
            {R"({"cmd":"mouse","event":"move","x":1367.0,"y":12.0})",
             R"({"cmd":"mouse","event":"move","x":1380.0,"y":12.0})",
             R"({"cmd":"mouse","event":"leftDown","x":1380.0,"y":12.0})"},
            {R"({"cmd":"fault","activationDelaySeconds":0.0})"},
            {R"({"cmd":"mouse","event":"move","x":1367.0,"y":12.0})",
             R"({"cmd":"mouse","event":"move","x":1380.0,"y":12.0})",
             R"({"cmd":"mouse","event":"leftDown","x":1380.0,"y":12.0})"},
            {R"({"cmd":"app","action":"respond","pid":300,"latencyMs":40.0,"hung":false})"},
            {R"({"cmd":"mouse","event":"move","x":1452.0,"y":12.0})"},
            {R"({"cmd":"mouse","event":"move","x":1367.0,"y":12.0})",
             R"({"cmd":"mouse","event":"move","x":1380.0,"y":12.0})",
             R"({"cmd":"mouse","event":"leftDown","x":1380.0,"y":12.0,"modifiers":["option"]})"},
            {R"({"cmd":"mouse","event":"move","x":1367.0,"y":12.0})",
             R"({"cmd":"mouse","event":"move","x":1380.0,"y":12.0})",
             R"({"cmd":"mouse","event":"leftDown","x":1380.0,"y":12.0})"},
            {R"({"cmd":"advance","seconds":1.0})"},
            {R"({"cmd":"advance","seconds":6.0})"},
        }};
    walks::expectNoViolation(walks::replay(walk));
}

// Tuckly without a bundle identifier can hide nothing, but its Settings window still lists an
// app launched while it is open.
TEST(FoundSequencesTest, SettingsFollowsTheBarWhereNothingCanBeHidden) {
    const walks::Walk walk{
        {walks::Place::withoutIdentifier,
         /*outsideApp=*/false,
         {{"com.example.alpha", "toggled"}, {"com.example.delta", "toggled"}},
         /*hideOnLaunch=*/false},
        {
            {R"({"cmd":"launch"})"},
            {R"({"cmd":"mouse","event":"move","x":1367.0,"y":12.0})",
             R"({"cmd":"mouse","event":"move","x":1380.0,"y":12.0})",
             R"({"cmd":"mouse","event":"leftDown","x":1380.0,"y":12.0,"modifiers":["control"]})"},
            {R"({"cmd":"menu","title":"Settings…"})"},
            {R"({"cmd":"app","action":"launch","app":{"pid":120,"bundleID":"com.example.delta","name":"Delta","executable":"/Applications/Delta.app/Contents/MacOS/Delta","items":[{"width":20}]}})"},
            {R"({"cmd":"advance","seconds":11.0})"},
        }};
    walks::expectNoViolation(walks::replay(walk));
}

// A pick from the row while a slow app's item is on its way back, then a show and a hide: the
// pick's press kept looking for the item, forty slow looks long, and opened its menu twenty
// seconds later.
TEST(FoundSequencesTest, APickPressesNothingOnceThePersonHidesAgain) {
    const walks::Walk walk{
        {walks::Place::applications,
         /*outsideApp=*/false,
         {{"com.example.alpha", "shown"},
          {"com.example.beta", "toggled"},
          {"com.example.gamma", "toggled"}},
         /*hideOnLaunch=*/true},
        {
            {R"({"cmd":"app","action":"respond","pid":102,"latencyMs":40.0,"hung":false})"},
            {R"({"cmd":"launch"})"},
            {R"({"cmd":"mouse","event":"move","x":1367.0,"y":12.0})",
             R"({"cmd":"mouse","event":"move","x":1380.0,"y":12.0})",
             R"({"cmd":"mouse","event":"rightDown","x":1380.0,"y":12.0})"},
            {R"({"cmd":"advance","seconds":0.6})"},
            {R"({"cmd":"mouse","event":"move","x":1367.0,"y":12.0})",
             R"({"cmd":"mouse","event":"move","x":1380.0,"y":12.0})",
             R"({"cmd":"mouse","event":"leftDown","x":1380.0,"y":12.0,"modifiers":["option"]})"},
            {R"({"cmd":"mouse","event":"move","x":1367.0,"y":12.0})",
             R"({"cmd":"mouse","event":"move","x":1380.0,"y":12.0})",
             R"({"cmd":"mouse","event":"rightDown","x":1380.0,"y":12.0})"},
            {R"({"cmd":"row","tag":0})"},
            {R"({"cmd":"mouse","event":"move","x":1367.0,"y":12.0})",
             R"({"cmd":"mouse","event":"move","x":1380.0,"y":12.0})",
             R"({"cmd":"mouse","event":"leftDown","x":1380.0,"y":12.0})"},
            {R"({"cmd":"mouse","event":"move","x":1367.0,"y":12.0})",
             R"({"cmd":"mouse","event":"move","x":1380.0,"y":12.0})",
             R"({"cmd":"mouse","event":"leftDown","x":1380.0,"y":12.0})"},
            {R"({"cmd":"advance","seconds":25.0})"},
        }};
    walks::expectNoViolation(walks::replay(walk));
}

// A right-click hides and opens the row 0.2 s later; two option-clicks and the toggle pressed
// from the keyboard came first, and the late open replaced the keyboard's row (its search and
// its keys) with the pointer's: Escape, Escape no longer closed it.
TEST(FoundSequencesTest, ARowOpenedFromTheKeyboardIsNotReplacedByAnEarlierClicksOpen) {
    const walks::Walk walk{
        {walks::Place::applications,
         /*outsideApp=*/false,
         {{"com.example.alpha", "toggled"},
          {"com.example.beta", "toggled"},
          {"com.example.gamma", "shown"},
          {"com.example.delta", "toggled"},
          {"com.example.outside", "shown"}},
         /*hideOnLaunch=*/true},
        {
            {R"({"cmd":"launch"})"},
            {R"({"cmd":"mouse","event":"move","x":1367.0,"y":12.0})",
             R"({"cmd":"mouse","event":"move","x":1380.0,"y":12.0})",
             R"({"cmd":"mouse","event":"rightDown","x":1380.0,"y":12.0})"},
            {R"({"cmd":"mouse","event":"move","x":1367.0,"y":12.0})",
             R"({"cmd":"mouse","event":"move","x":1380.0,"y":12.0})",
             R"({"cmd":"mouse","event":"leftDown","x":1380.0,"y":12.0,"modifiers":["option"]})"},
            {R"({"cmd":"mouse","event":"move","x":1367.0,"y":12.0})",
             R"({"cmd":"mouse","event":"move","x":1380.0,"y":12.0})",
             R"({"cmd":"mouse","event":"leftDown","x":1380.0,"y":12.0,"modifiers":["option"]})"},
            {R"({"cmd":"click","button":"keyboard"})"},
            {R"({"cmd":"advance","seconds":1.0})"},
            {R"({"cmd":"type","key":"Escape"})", R"({"cmd":"type","key":"Escape"})"},
        }};
    walks::expectNoViolation(walks::replay(walk));
}

}  // namespace
}  // namespace tuckly
