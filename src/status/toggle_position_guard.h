#pragma once

// The status bar remembers where the user dragged a status item, per autosave name. The
// toggle's remembered position is seeded once, on the first run, before the toggle exists, so
// that it starts next to the system items rather than at the far left; later runs keep whatever
// position the status bar or the user has stored since.

namespace tuckly {

class UserDefaults;

inline constexpr int kSeededTogglePosition = 120;

// Uses the standard user defaults directly. Main thread; posts nothing.
void guardTogglePosition(UserDefaults& defaults);

}  // namespace tuckly
