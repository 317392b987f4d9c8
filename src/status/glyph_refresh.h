#pragma once

// The decisions of the glyph refresh cycle, apart from its steps: which apps to photograph,
// whether two scans show an app's items in the same places, and which photographed apps a
// second scan confirms.

#include <set>
#include <string>
#include <vector>

#include "menubar/item_model.h"
#include "row/glyph_shot.h"

namespace tuckly {

// Two frames closer than this (in points, edge and width) count as the same place.
inline constexpr double kPlacementTolerance = 1;

// The apps to photograph, in input order: those with items on the menu bar whose key is
// hideable and not hidden now. A "process:" app is never hideable by name; it is photographed
// whenever no restriction is active, which is the only time its items are visible. A key that
// more than one app carries is never a candidate.
std::vector<BarApp> captureCandidatesAmong(const std::vector<BarApp>& apps,
                                           const std::set<std::string>& hideableKeys,
                                           const std::set<std::string>& hiddenNowKeys,
                                           bool restrictionActive);

// Same key, same number of menu-bar frames, and each pair (by left edge) within a point in
// position and width.
bool samePlacement(const BarApp& a, const BarApp& b);

// The keys of the candidates whose pictures can be trusted: the second scan finds the app
// (its first entry with the key) with its items where the first scan saw them, and the capture
// cut one picture for every one of its menu-bar frames.
std::set<std::string> confirmedKeys(const std::vector<BarApp>& candidates,
                                    const std::vector<BarApp>& secondScan, const ShotMap& shots);

}  // namespace tuckly
