#include "status/allow_list.h"

#include <filesystem>

namespace tuckly {

std::set<std::string> KeySets::hideable() const {
    std::set<std::string> keys = always;
    keys.insert(toggled.begin(), toggled.end());
    return keys;
}

KeySets keySetsFrom(const ModeTable& modes) {
    KeySets sets;
    for (const auto& [key, mode] : modes) {
        if (app_key::isProcessKey(key))
            continue;
        if (mode == ItemMode::always)
            sets.always.insert(key);
        else if (mode == ItemMode::toggled)
            sets.toggled.insert(key);
    }
    return sets;
}

namespace {

std::set<std::string> hiddenByState(const KeySets& sets, bool isHidden) {
    std::set<std::string> hidden = sets.always;
    if (isHidden)
        hidden.insert(sets.toggled.begin(), sets.toggled.end());
    return hidden;
}

}  // namespace

std::set<std::string> hiddenNowSet(const ModeTable& modes, const HidingState& state,
                                   bool restrictionActive) {
    if (!restrictionActive || state.showingAll)
        return {};
    std::set<std::string> hidden = hiddenByState(keySetsFrom(modes), state.isHidden);
    if (state.temporarilyShown && !app_key::isProcessKey(*state.temporarilyShown))
        hidden.erase(*state.temporarilyShown);
    return hidden;
}

std::set<std::string> keysOutsideAllowList(const std::vector<RunningApplication>& running) {
    std::set<std::string> keys;
    for (const RunningApplication& app : running) {
        if (!app.bundleIdentifier || app.isTerminated)
            continue;
        const bool inApplications =
            app.bundlePath &&
            std::filesystem::path(*app.bundlePath).parent_path() == "/Applications";
        if (!inApplications)
            keys.insert(*app.bundleIdentifier);
    }
    return keys;
}

std::optional<RestrictionRequest> restrictionRequest(
    const ModeTable& modes, const HidingState& state,
    const std::vector<std::string>& runningIdentifiers, const std::string& ownBundleID,
    const std::set<std::string>& outsideAllowList) {
    if (state.showingAll)
        return std::nullopt;
    std::set<std::string> hidden = hiddenByState(keySetsFrom(modes), state.isHidden);
    if (state.temporarilyShown) {
        if (app_key::isProcessKey(*state.temporarilyShown) ||
            outsideAllowList.contains(*state.temporarilyShown))
            return std::nullopt;
        hidden.erase(*state.temporarilyShown);
    }
    if (hidden.empty())
        return std::nullopt;

    // The own identifier goes in after the subtraction: the app's toggle must stay even if
    // its own key was set to hide. A bundle without an identifier has nothing to allow, and an
    // empty name must never stand in the list.
    std::set<std::string> allowed;
    for (const auto& identifier : runningIdentifiers) {
        if (!identifier.empty() && !hidden.contains(identifier))
            allowed.insert(identifier);
    }
    if (!ownBundleID.empty())
        allowed.insert(ownBundleID);

    return RestrictionRequest{
        .allowedBundleIdentifiers = {allowed.begin(), allowed.end()},
        .hiddenSystemItemCodes = systemItemCodes(hidden),
    };
}

}  // namespace tuckly
