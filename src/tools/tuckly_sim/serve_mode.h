#pragma once

// `tuckly-sim serve [--port N] [--desktop FILE] [--root DIR]`: Tuckly on a simulated Mac in
// real time, with the simulator page served on 127.0.0.1.

#include <iosfwd>
#include <string>
#include <vector>

namespace tuckly::tool {

inline constexpr int kDefaultServePort = 8765;

// Runs until SIGINT or SIGTERM, then terminates the app through its normal path. Prints the
// page's address as the first line on `out`. Returns the exit status: 0 after a clean stop, 1
// when the simulated Mac or the server cannot be set up, 2 for bad options.
int runServeMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tuckly::tool
