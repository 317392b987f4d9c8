#pragma once

// The built-in demo of `tuckly-sim script --demo`: a short script run through the script mode
// on the built-in desktop, printed step by step with the command, its answer and the menu bar
// as it is afterwards.

#include <iosfwd>
#include <vector>

#include "sim/desktop_config.h"

namespace tuckly::sim {
class Machine;
class MockRunLoop;
}  // namespace tuckly::sim

namespace tuckly::tool {

struct DemoStep {
    const char* caption;  // printed before the command; nullptr continues the previous step
    const char* command;  // one line of the script
    bool showsMenuBar;    // print the menu bar after the answer
};

// The built-in desktop with the demo's choices stored: Pastel always hidden; Driftbox, Tempo
// and Bluetooth hidden by the toggle; no hiding at launch.
sim::DesktopConfig demoDesktop();

const std::vector<DemoStep>& demoSteps();

// Runs the demo steps on the machine; returns the exit status.
int runDemo(sim::MockRunLoop& loop, sim::Machine& machine, std::ostream& out);

}  // namespace tuckly::tool
