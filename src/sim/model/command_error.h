#pragma once

#include <optional>
#include <string>

namespace tuckly::sim {

// The outcome of a command given to the simulated machine (a click, an answer, a launch):
// none when it was carried out, otherwise a message for whoever gave it.
using CommandError = std::optional<std::string>;

}  // namespace tuckly::sim
