#pragma once

// The pictures the simulator page shows besides the menu bars: the second row as the window
// server shows it, and the pictures in Tuckly's glyph store. Main thread, like the state they
// are read from.

#include <string>

#include "platform/bitmap.h"
#include "row/glyph_shot.h"

namespace tuckly::sim {

class Machine;

// The running app's floating panel alone, at the scale of the display it is on; empty when no
// app runs or its panel is not shown.
Bitmap shownPanelPicture(Machine& machine);

// The picture of shot `index` of the app `appKey`: the key is matched exactly against the
// map's keys and the index against the shots' own indexes (a rejected cut leaves a gap), so
// that no outside text ever reaches further than a lookup. Null when there is no such shot or
// it holds no bitmap.
const Bitmap* findGlyphPicture(const ShotMap& shots, const std::string& appKey, int index);

// The same lookup in the running app's store; empty when no app runs or nothing matches.
Bitmap storedGlyphPicture(Machine& machine, const std::string& appKey, int index);

}  // namespace tuckly::sim
