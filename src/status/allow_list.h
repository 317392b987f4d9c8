#pragma once

// The hiding rule: which app keys the user's modes and the controller's state hide, and the
// allow-list that hides exactly them. While a restriction is active only allowed system items
// and the status items of allowed bundle identifiers stay in the menu bar, so the allow-list
// names every running application except the hidden ones, always the app itself, and every
// system item code except the hidden ones. Derived afresh from the settings every time.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/workspace.h"
#include "settings/settings.h"

namespace tuckly {

// The mode table split by mode, without "process:" keys: an app without a bundle identifier
// can never be named in an allow-list, so no choice of the user applies to it.
struct KeySets {
    std::set<std::string> always;
    std::set<std::string> toggled;

    std::set<std::string> hideable() const;
};

KeySets keySetsFrom(const ModeTable& modes);

struct HidingState {
    bool showingAll = false;
    bool isHidden = false;
    std::optional<std::string> temporarilyShown;
};

// The keys hidden right now: none while no restriction is active or everything is shown;
// otherwise the always set, plus the toggled set in the hidden state, minus the revealed app.
std::set<std::string> hiddenNowSet(const ModeTable& modes, const HidingState& state,
                                   bool restrictionActive);

// The keys of running applications whose items every restriction hides, whatever the
// allow-list says: the system honours it only for apps run from "/Applications" (by the
// folder's name). Like "process:" apps, such an app comes back only when the whole restriction
// is dropped.
std::set<std::string> keysOutsideAllowList(const std::vector<RunningApplication>& running);

// What to ask of the restriction.
struct RestrictionRequest {
    std::vector<std::string> allowedBundleIdentifiers;  // sorted ascending, own identifier included
    std::set<int> hiddenSystemItemCodes;
    friend bool operator==(const RestrictionRequest&, const RestrictionRequest&) = default;
};

// The request for the current state; none when nothing is to be hidden (or a revealed
// "process:" app or one of outsideAllowList must come back, which only dropping the whole
// restriction can do), in which case the restriction is to be invalidated. runningIdentifiers
// are the bundle identifiers of the running applications, in any order.
std::optional<RestrictionRequest> restrictionRequest(
    const ModeTable& modes, const HidingState& state,
    const std::vector<std::string>& runningIdentifiers, const std::string& ownBundleID,
    const std::set<std::string>& outsideAllowList = {});

}  // namespace tuckly
