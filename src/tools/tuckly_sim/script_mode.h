#pragma once

// `tuckly-sim script [--desktop FILE] [--root DIR] [--demo]`.

#include <iosfwd>
#include <string>
#include <vector>

namespace tuckly::tool {

// Returns the exit status: 0 after the input ended, 1 when the simulated Mac cannot be set up
// (a bad desktop file, an unusable root), 2 for bad options. Problems go to `err` as one line.
int runScriptMode(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                  std::ostream& err);

}  // namespace tuckly::tool
