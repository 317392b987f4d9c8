#pragma once

// The sections of `state` that show the second row: the panel as the window server shows it,
// the pictures the app keeps for it, and whether a capture cycle is running.

#include "sim/script/state_sections.h"

namespace tuckly::sim {

OrderedJson rowState(const StateSources& sources);
OrderedJson glyphsState(const StateSources& sources);
OrderedJson capturingState(const StateSources& sources);

}  // namespace tuckly::sim
