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

}  // namespace
}  // namespace tuckly
